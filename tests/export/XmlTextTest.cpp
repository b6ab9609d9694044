// What XML escaping must turn text into, so that any protein name reads back
// intact from a well-formed document.
#include <gtest/gtest.h>

#include <string>

#include "export/XmlText.h"

TEST(XmlText, EscapesSpecialCharactersAndReplacesWhatXmlCannotCarry) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    const Case cases[] = {
        {"YAL001C", "YAL001C"},
        {"", ""},
        {"a&b", "a&amp;b"},
        {"&amp;", "&amp;amp;"},  // text that looks escaped is escaped again
        {"<x>", "&lt;x&gt;"},
        {"\"q'", "&quot;q&apos;"},
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
        {"\x01\x1F\x7F", "\xEF\xBF\xBD\xEF\xBF\xBD\x7F"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},                  // two-byte UTF-8 kept
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x82\xAC\xF0\x9F\x98\x80"},  // three and four bytes kept
        {"caf\xE9", "caf\xEF\xBF\xBD"},                  // Latin-1, not UTF-8
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // beyond U+10FFFF
        {"\xEF\xBF\xBE", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // U+FFFE
        {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // cut short at the end
        {"\xE2(<", "\xEF\xBF\xBD(&lt;"},                 // cut short by an ASCII byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(xmlEscaped(c.text), c.escaped);
    }
}
