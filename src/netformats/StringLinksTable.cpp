/*
 * Turns rows of a STRING links file into named links. fromHeader finds the word that holds the
 * combined score and builds a reader around that column. read then judges each row separately,
 * keeping nothing between calls: it checks the row's length and score, then applies the options,
 * and returns either two names or a fate.
 */
#include "netformats/StringLinksTable.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "base/NumberWord.h"

namespace {

// Repeated, leading and trailing blanks give no empty words, and a carriage return at the line's
// end counts as a blank too.
std::vector<std::string> blankSeparatedWords(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// "9606.ENSP00000000233" is of organism "9606"; a name without a dot has none.
std::string organismOf(const std::string& name) {
    const size_t dot = name.find('.');
    return dot == std::string::npos ? "" : name.substr(0, dot);
}

}  // namespace

StringLinksTable::StringLinksTable(const NetReadOptions& options, size_t scoreColumn, size_t columns)
    : _options(options), _scoreColumn(scoreColumn), _columns(columns) {}

bool StringLinksTable::recognises(const std::string& firstLine) {
    const std::vector<std::string> words = blankSeparatedWords(firstLine);
    return words.size() >= 2 && words[0] == "protein1" && words[1] == "protein2";
}

std::unique_ptr<InteractionTable> StringLinksTable::fromHeader(const std::string& header,
                                                               const NetReadOptions& options, std::string& fault) {
    const std::vector<std::string> words = blankSeparatedWords(header);
    // Starting behind the two names keeps _scoreColumn at 2 or more, so the length check in read
    // also covers words[0] and words[1].
    for (size_t column = 2; column < words.size(); ++column)
        if (words[column] == "combined_score")
            return std::unique_ptr<InteractionTable>(new StringLinksTable(options, column, words.size()));
    fault = "the STRING header has no column 'combined_score'";
    return nullptr;
}

std::string StringLinksTable::describe() const {
    const char* form = _columns == 3 ? "" : " (detailed)";
    return std::string("STRING protein links") + form + ", combined score at least " +
           std::to_string(_options.minScore);
}

RowFate StringLinksTable::read(const std::string& line, std::string& nameA, std::string& nameB,
                               std::string& why) const {
    const std::vector<std::string> words = blankSeparatedWords(line);
    if (words.size() <= _scoreColumn) {
        why = "expected " + std::to_string(_columns) + " words, found " + std::to_string(words.size());
        return RowFate::kMalformed;
    }
    uint32_t score = 0;
    if (readNumberWord(words[_scoreColumn], score) != NumberWord::kRead) {
        why = "combined score '" + words[_scoreColumn] + "' is no whole number";
        return RowFate::kMalformed;
    }
    // A score equal to the minimum passes: with 700, 700 stays and 699 goes. A row that is both
    // weak and interspecies counts as below the score.
    if (score < _options.minScore) return RowFate::kBelowMinScore;
    // Two names without a dot both have the organism "" and so match, while one beside "9606.X"
    // does not.
    if (!_options.keepInterspecies && organismOf(words[0]) != organismOf(words[1])) return RowFate::kInterspecies;
    nameA = words[0];
    nameB = words[1];
    return RowFate::kLink;
}
