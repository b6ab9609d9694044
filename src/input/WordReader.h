#pragma once
// Reads white-space separated words from a stream and knows the line each
// came from, for readers whose format ignores line breaks.
#include <istream>
#include <string>

class WordReader {
public:
    explicit WordReader(std::istream& in) : _in(*in.rdbuf()) {}

    // The next word, or false at the end of the stream. The white space after
    // the word is left unread, so a line-wise read can take over from there.
    bool next(std::string& word);

    // 1-based line of the word last returned (1 before the first).
    unsigned line() const { return _wordLine; }

private:
    std::streambuf& _in;
    unsigned _line = 1;
    unsigned _wordLine = 1;
};
