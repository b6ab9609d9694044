#pragma once
// Text made safe for an XML 1.0 document in UTF-8, as element content or as
// an attribute value in double or single quotes.
#include <string>

// Escapes & < > " ' as entities and tab, line feed and carriage return as
// character references (an attribute value would lose them otherwise).
// What XML cannot carry at all, the other control characters, U+FFFE,
// U+FFFF and bytes that are not UTF-8, becomes U+FFFD, one per byte.
std::string xmlEscaped(const std::string& text);
