/*
 * Runs string helpers over tables of inputs and checks the strings they edit or fill in place,
 * then checks the form of a timestamp and that at least one processor is counted. Each table row
 * starts from fresh strings, so no row depends on another.
 */
#include "base/StringUtils.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

TEST(StringUtilsTest, SplitStringAtTheFirstBlank) {
    struct Case {
        const char* text;
        bool splits;
        const char* first;
        const char* second;
    };
    // Without a blank the call returns false and leaves both outputs as they were, which the
    // preset "old" shows. A blank at either end still splits and gives an empty half, and a tab is
    // no blank.
    const Case cases[] = {
        {"V weightGED 1", true, "V", "weightGED 1"},
        {"NTW my file.ntw", true, "NTW", "my file.ntw"},
        {" leading", true, "", "leading"},
        {"trailing ", true, "trailing", ""},
        {"PREPARE", false, "old", "old"},
        {"", false, "old", "old"},
        {"tab\tseparated", false, "old", "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string first = "old";
        std::string second = "old";
        EXPECT_EQ(splitString(c.text, first, second), c.splits);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

TEST(StringUtilsTest, TextEdits) {
    struct Case {
        void (*edit)(std::string&);
        const char* text;
        const char* expected;
    };
    // Newline characters go in any mix, but just from the end. Lowering leaves bytes outside ASCII
    // alone, and a protein name ends before its first bar, even if nothing is left.
    const Case cases[] = {
        {chompNewline, "line\r\n", "line"},
        {chompNewline, "line\n\r\n\r", "line"},
        {chompNewline, "\r\n", ""},
        {chompNewline, "in\rside", "in\rside"},
        {chompNewline, "trailing blank ", "trailing blank "},
        {strToLower, "MiXeD 42_Case", "mixed 42_case"},
        {strToLower, "\xc4pfel", "\xc4pfel"},
        {fixProteinName, "P12345|sp|human", "P12345"},
        {fixProteinName, "P12345", "P12345"},
        {fixProteinName, "|lead", ""},
        {fixProteinName, "Abc", "Abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        c.edit(text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(StringUtilsTest, TimestampAndProcessorCount) {
    // YYYY-MM-DD_hh-mm-ss
    const std::string shape = "dddd-dd-dd_dd-dd-dd";
    std::string stamp = generateTimestampStr();
    // Stops on a wrong length, because the loop below indexes the stamp by the shape's positions.
    ASSERT_EQ(stamp.size(), shape.size()) << stamp;
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_TRUE(shape[i] == 'd' ? isdigit(static_cast<unsigned char>(stamp[i])) != 0 : stamp[i] == shape[i]) << stamp;
    EXPECT_GE(countCPUCores(), 1u);
}
