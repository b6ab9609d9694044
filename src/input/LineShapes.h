#pragma once
// What the lines of a text input looked like, so that a reader that doubted
// lines can end with a guess at what kind of file it was really given.
#include <map>
#include <string>

class LineShapes {
public:
    // Counts a line of the given number of words; empty lines are not counted.
    void add(unsigned words);
    // Counts a line by its white-space separated words.
    void addLine(const std::string& line);
    // The number of words on more than half of the counted lines, or 0.
    unsigned usualWords() const;

private:
    std::map<unsigned, unsigned> _lines;
    unsigned _total = 0;
};

// What a file whose lines usually hold `usual` words probably is, when that
// is not the expected count; empty when there is nothing to tell.
std::string guessFromColumns(unsigned usual, unsigned expected);

// ": guess", or nothing without a guess.
std::string withGuess(const std::string& guess);
