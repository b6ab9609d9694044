/*
 * Counts lines by their number of words and turns the usual number into a guess for a message.
 */
#include "input/LineShapes.h"

#include <sstream>

void LineShapes::add(unsigned words) {
    if (words == 0) return;
    ++_lines[words];
    ++_total;
}

void LineShapes::addLine(const std::string& line) {
    std::istringstream words(line);
    unsigned count = 0;
    for (std::string word; words >> word;) ++count;
    add(count);
}

unsigned LineShapes::usualWords() const {
    // More than half can hold for one entry at most: 3 of 5 lines pass, while 2 of 4 do not and
    // can leave the result at 0.
    for (const auto& entry : _lines)
        if (entry.second * 2 > _total) return entry.first;
    return 0;
}

std::string guessFromColumns(unsigned usual, unsigned expected) {
    if (usual == 0 || usual == expected) return "";
    if (usual == 2) return "a two-column edge list?";
    if (usual == 1) return "one word per line?";
    return "a table of " + std::to_string(usual) + " columns?";
}

std::string withGuess(const std::string& guess) { return guess.empty() ? "" : ": " + guess; }
