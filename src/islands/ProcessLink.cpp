/*
 * Turns strings into word messages and back; the last word is zero-padded, so 5 bytes take 1 + 2
 * words.
 */
#include "islands/ProcessLink.h"

#include <cstring>

std::vector<uint32_t> wordsOfText(const std::string& text) {
    std::vector<uint32_t> words(1 + (text.size() + 3) / 4, 0);
    words[0] = uint32_t(text.size());
    if (!text.empty()) memcpy(&words[1], text.data(), text.size());
    return words;
}

bool textOfWords(const std::vector<uint32_t>& words, std::string& text) {
    // The 64-bit sum keeps a length near 2^32 from wrapping.
    if (words.empty() || words.size() != 1 + (uint64_t(words[0]) + 3) / 4) return false;
    text.assign(reinterpret_cast<const char*>(words.data() + 1), words[0]);
    return true;
}
