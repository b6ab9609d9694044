/*
 * Reads the stream's buffer directly, so the istream's own end and fail flags are not set here;
 * only the result of next() tells that no word is left.
 */
#include "input/WordReader.h"

namespace {

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

bool WordReader::next(std::string& word) {
    using Traits = std::streambuf::traits_type;
    int c = _in.sgetc();
    while (c != Traits::eof() && isBlank(c)) {
        if (c == '\n') ++_line;
        c = _in.snextc();
    }
    if (c == Traits::eof()) return false;
    _wordLine = _line;
    word.clear();
    while (c != Traits::eof() && !isBlank(c)) {
        word.push_back(char(c));
        c = _in.snextc();
    }
    return true;
}
