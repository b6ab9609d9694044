/*
 * Copies text into XML one character at a time: validSequence decides whether the bytes at a
 * position form an allowed character and how long it is, and xmlEscaped then copies, escapes or
 * replaces it.
 */
#include "export/XmlText.h"

#include <cstdint>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Length of the well-formed UTF-8 sequence of a character XML allows at
// text[at], or 0.
size_t validSequence(const std::string& text, size_t at) {
    const uint8_t lead = uint8_t(text[at]);
    size_t length;
    uint32_t point;
    if (lead < 0x80) return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    // Leads 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 only points past
    // U+10FFFF, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, point = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, point = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, point = lead & 0x07;
    else return 0;
    if (at + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = uint8_t(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        point = point << 6 | (next & 0x3F);
    }
    // Indexed by length, the smallest point that needs that many bytes. E0 80 80 decodes to 0,
    // below 0x800, and is rejected as overlong.
    const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    if (point < smallest[length] || surrogate || point > 0x10FFFF || point == 0xFFFE || point == 0xFFFF) return 0;
    return length;
}

}  // namespace

std::string xmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = validSequence(text, at);
        if (length == 0) {
            out += kReplacement;
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still found.
            ++at;
            continue;
        }
        // The first byte suffices here, since a multi-byte character starts at 0x80 or above and
        // reaches the default.
        switch (text[at]) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default: out.append(text, at, length);
        }
        at += length;
    }
    return out;
}
