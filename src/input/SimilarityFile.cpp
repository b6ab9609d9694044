/*
 * Reads protein pairs with a similarity, from plain triples or from tabular search output, into a
 * list that holds each pair once. readSimilarities feeds the lines to a SimilarityReader, whose
 * first content line settles the format for the whole file; the line readers turn names into ids
 * and _add merges repeats. Scaling, summaries and the verdict wait for finish, because they depend
 * on the complete list. The networks must have their ids by then, since pairs are stored and keyed
 * by id.
 */
#include "input/SimilarityFile.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "base/NumberWord.h"
#include "base/ProgressBar.h"
#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/SearchIdentifier.h"

namespace tolvar {

namespace {

const char* const kReader = "ReadSEQSIMMatrix";
// BLAST+ and DIAMOND -outfmt 6: qseqid sseqid pident length mismatch gapopen
// qstart qend sstart send evalue bitscore.
const size_t kTabularColumns = 12;
// Column positions count from 0, so these are the eleventh and twelfth words of a hit.
const size_t kEvalueColumn = 10;
const size_t kBitScoreColumn = 11;

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

bool isComment(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    return first != std::string::npos && line[first] == '#';
}

// The two names may be anything, but the ten words after them must be numbers. Only kNotANumber
// disqualifies a word; a number with another fault keeps the shape, so that _score can report it
// for the bit score.
bool hasTabularShape(const std::vector<std::string>& words) {
    if (words.size() != kTabularColumns) return false;
    for (size_t column = 2; column < kTabularColumns; ++column) {
        double value;
        if (readNumberWord(words[column], value) == NumberWord::kNotANumber) return false;
    }
    return true;
}

// Holds the state of one file from the first line to finish. Malformed lines and lines with
// unknown proteins go to separate diagnostics, because the warning count of each becomes a figure
// in the result.
class SimilarityReader {
public:
    // The progress total is the size of a full pair matrix and is computed in 64 bits: two
    // networks of 70,000 proteins give about 4.9 billion, more than 32 bits can hold.
    SimilarityReader(const std::string& path, unsigned group, ProteinHolder& proteins,
                     const SimilarityOptions& options)
        : _group(group),
          _proteins(proteins),
          _options(options),
          _doubts(kReader, path),
          _unknownLines(kReader, path),
          _progress(uint64_t(proteins.nodesById[0].size() + 1) * (proteins.nodesById[1].size() + 1)) {}

    void read(unsigned lineNumber, const std::string& line) {
        if (line.empty() || isComment(line)) return;
        const std::vector<std::string> words = wordsOf(line);
        // A line of nothing but white space gets here and is doubted, while an empty line was
        // passed over silently above.
        if (words.empty()) {
            _doubts.warn(lineNumber, "expected two proteins and a number, skipped");
            return;
        }
        // The increment happens after the comparison, so only the first line with words chooses
        // the format. Later lines are held to it: in a tabular file a line of three words is
        // skipped as malformed, not read as a triple.
        if (_counts.lines++ == 0) _counts.tabular = hasTabularShape(words);
        if (_counts.tabular)
            _readHit(lineNumber, words);
        else
            _readTriple(lineNumber, words);
    }

    // To be called once, after the last line, since it moves the collected pairs out of the
    // reader.
    SimilarityRead finish(unsigned lineCount);

private:
    void _readTriple(unsigned lineNumber, const std::vector<std::string>& words) {
        double similarity = 0.0;
        if (words.size() < 3) {
            _doubts.warn(lineNumber, "expected two proteins and a number, skipped");
            return;
        }
        // The number is judged before the names, so a faulty one fails the file even when its
        // proteins are unknown.
        if (!_score(lineNumber, words[2], "similarity", similarity)) return;
        if (words.size() > 3)
            printf("ReadSEQSIMMatrix WARNING: Excess data on line %u (expected 3 entries per line)\n", lineNumber);
        const std::string first = searchAccession(words[0]), second = searchAccession(words[1]);
        // The first column is looked up in _group and the second in the other network. Nothing is
        // created, so a similarity file cannot add proteins.
        const ProteinNode* firstNode = _proteins.Get(_group, first, false);
        const ProteinNode* secondNode = _proteins.Get(1 - _group, second, false);
        if (firstNode && secondNode) {
            _add(_group, firstNode->id, secondNode->id, similarity);
            return;
        }
        // At least one name was not found where its column belongs, so both are tried the other
        // way round. The line stays skipped even if that fits; the result only feeds the guess in
        // the summary.
        const bool firstElsewhere = _proteins.Get(1 - _group, first, false) != nullptr;
        const bool secondElsewhere = _proteins.Get(_group, second, false) != nullptr;
        _swapped += firstElsewhere && secondElsewhere;
        _unknownNamingKnown += firstNode || secondNode || firstElsewhere || secondElsewhere;
        if (!firstNode && !secondNode)
            _unknownLines.warn(lineNumber, "unknown first protein '%s' and second protein '%s', skipped", first.c_str(),
                               second.c_str());
        else if (!firstNode)
            _unknownLines.warn(lineNumber, "unknown first protein '%s', skipped", first.c_str());
        else
            _unknownLines.warn(lineNumber, "unknown second protein '%s', skipped", second.c_str());
    }

    void _readHit(unsigned lineNumber, const std::vector<std::string>& words) {
        double evalue = 0.0, bitScore = 0.0;
        if (!hasTabularShape(words)) {
            _doubts.warn(lineNumber, "expected the 12 columns of a tabular search output, skipped");
            return;
        }
        // The return value is not needed, because the shape test has already excluded a word that
        // is not a number.
        readNumberWord(words[kEvalueColumn], evalue);
        // A hit exactly at the limit is kept. Weak hits leave before their bit score is looked at,
        // so a faulty score in one of them cannot fail the file.
        if (evalue > _options.maxEvalue) {
            ++_counts.aboveEvalue;
            return;
        }
        if (!_score(lineNumber, words[kBitScoreColumn], "bit score", bitScore)) return;
        const std::string query = searchAccession(words[0]), subject = searchAccession(words[1]);
        const ProteinNode* queryNode = _find(query);
        const ProteinNode* subjectNode = _find(subject);
        if (!queryNode || !subjectNode) {
            // Exactly one of the two names was found if this adds 1. A total of zero later
            // suggests that the file uses other identifiers.
            _unknownNamingKnown += queryNode || subjectNode;
            if (!queryNode && !subjectNode)
                _unknownLines.warn(lineNumber, "'%s' and '%s' are in neither network, skipped", query.c_str(),
                                   subject.c_str());
            else
                _unknownLines.warn(lineNumber, "'%s' is in neither network, skipped",
                                   (queryNode ? subject : query).c_str());
            return;
        }
        // This also drops the hit of a protein on itself, which a search of a sequence set against
        // itself reports.
        if (queryNode->group == subjectNode->group) {
            ++_counts.withinNetwork;
            return;
        }
        // A hit may run in either direction between the networks, so the query's own group is
        // passed on instead of _group.
        _add(queryNode->group, queryNode->id, subjectNode->id, bitScore);
    }

    // A name of both networks counts as one of the first column's group.
    const ProteinNode* _find(const std::string& name) {
        const ProteinNode* node = _proteins.Get(_group, name, false);
        return node ? node : _proteins.Get(1 - _group, name, false);
    }

    // False when the line is skipped or fails the file.
    bool _score(unsigned lineNumber, const std::string& word, const char* what, double& value) {
        // A word that is no number costs only its line, whereas a number with any other fault sets
        // _failed and with it the verdict on the file. Reading goes on either way, so later faults
        // are reported in the same run.
        const NumberWord read = readNumberWord(word, value);
        if (read == NumberWord::kNotANumber) {
            _doubts.warn(lineNumber, "%s '%s' is not a number, skipped", what, word.c_str());
            return false;
        }
        if (read != NumberWord::kRead) {
            _doubts.error(lineNumber, "%s '%s' is %s", what, word.c_str(), numberWordFault(read));
            _failed = true;
            return false;
        }
        return true;
    }

    // `firstGroup` is the group of `firstId`.
    void _add(unsigned firstGroup, uint32_t firstId, uint32_t secondId, double value) {
        SimilarityPair pair;
        // Ids are placed by group, not by column, so the hits A-B and B-A produce the same pair.
        pair.ids[firstGroup] = firstId;
        pair.ids[1 - firstGroup] = secondId;
        pair.similarity = value;
        // The group 0 id fills the upper 32 bits and the group 1 id the lower ones, so no two
        // pairs share a key: ids 3 and 7 differ from 7 and 3.
        const uint64_t key = uint64_t(pair.ids[0]) << 32 | pair.ids[1];
        // The size before the append is the index the new pair will get. For a known key emplace
        // changes nothing and slot leads to the stored pair.
        const auto [slot, added] = _index.emplace(key, _pairs.size());
        if (added) {
            _pairs.push_back(pair);
        } else {
            // A search lists a pair once per direction and per local alignment.
            _counts.repeated += !_counts.tabular;
            // Keeping the maximum makes the order of the lines irrelevant: scores of 50, 80 and 60
            // leave 80.
            double& kept = _pairs[slot->second].similarity;
            kept = std::max(kept, value);
        }
        _progress.Step(false);
    }

    // Values above 1 are scores (bit scores, as a search gives them): each
    // is divided by the largest, so the best-scoring pair has similarity 1.
    void _scale() {
        // The largest value must be known before anything is divided, hence two passes. Values
        // 200, 50 and -4 become 1, 0.25 and 0 with one negative counted, while a file whose
        // largest value is 0.9 is not divided.
        for (const SimilarityPair& pair : _pairs) {
            _counts.largest = std::max(_counts.largest, pair.similarity);
            _counts.negative += pair.similarity < 0.0;
        }
        const bool scores = _counts.largest > 1.0;
        for (SimilarityPair& pair : _pairs) {
            pair.similarity = std::max(pair.similarity, 0.0);
            if (scores) pair.similarity /= _counts.largest;
        }
    }

    void _sayWhatBecameOfLines(unsigned lineCount);
    // False when the file gives the run no pair it may go without.
    bool _somePairs();

    const unsigned _group;
    ProteinHolder& _proteins;
    const SimilarityOptions _options;
    InputDiagnostics _doubts;
    InputDiagnostics _unknownLines;
    ProgressBar _progress;
    SimilarityCounts _counts;
    unsigned _swapped = 0;
    unsigned _unknownNamingKnown = 0;  // unknown lines with one name the networks have
    bool _failed = false;
    std::vector<SimilarityPair> _pairs;
    std::unordered_map<uint64_t, size_t> _index;
};

// Besides printing, this fills in the malformed, unknown and swapped counts. It has to run before
// _somePairs, which reads the malformed count, and before finish copies the counts into the
// result.
void SimilarityReader::_sayWhatBecameOfLines(unsigned lineCount) {
    _counts.malformed = _doubts.warnings();
    _counts.unknown = _unknownLines.warnings();
    _counts.swapped = _swapped;
    if (_counts.malformed > 0)
        _doubts.summary("%u of %u lines skipped: not a list of protein pairs with similarities?", _counts.malformed,
                        lineCount);
    // Swapped columns are suspected when at least half of the unknown lines fit the other way
    // round, 5 of 10 for instance; tabular files are exempt because their hits may run in either
    // direction. The second hint needs nine tenths of the content lines to be unknown, so 90 of
    // 100 are enough.
    if (_counts.unknown > 0) {
        std::string guess = "proteins without interactions in the networks?";
        if (!_counts.tabular && _swapped * 2 >= _counts.unknown)
            guess = "columns swapped? " + std::to_string(_swapped) +
                    " of them name the networks' proteins the other way round";
        else if (_unknownNamingKnown == 0)
            guess = "another species' names, or identifiers other than the networks'?";
        _unknownLines.summary("%u of %u lines skipped: they name proteins no network has: %s", _counts.unknown,
                              _counts.lines, guess.c_str());
        // Databases and search tools often name one protein differently:
        // BioGRID by Entrez Gene id, a search by UniProt accession.
        if (uint64_t(_counts.unknown) * 10 >= uint64_t(_counts.lines) * 9)
            _unknownLines.summary("almost no line names a protein of the networks: are both named by the same "
                                  "identifiers? (a BioGRID file read with --net names proteins by Entrez Gene id; "
                                  "--biogrid-id swissprot names them by UniProt accession)");
    }
    if (_counts.tabular) {
        if (_counts.aboveEvalue > 0)
            _doubts.summary("%u hits skipped: e-value above %g (--max-evalue)", _counts.aboveEvalue,
                            _options.maxEvalue);
        if (_counts.withinNetwork > 0)
            _doubts.summary("%u hits skipped: both proteins in one network", _counts.withinNetwork);
        _doubts.summary("tabular search output: %u hits, %zu protein pairs, each with its best bit score",
                        _counts.lines, _pairs.size());
    }
    // Repeats are counted for triples only, since they are normal in search output.
    if (_counts.repeated > 0)
        _doubts.summary("%u lines name a pair listed before: the larger similarity kept", _counts.repeated);
    if (_counts.negative > 0)
        _doubts.summary("%u negative similarities read as 0", _counts.negative);
    if (_counts.largest > 1.0)
        _doubts.summary("values above 1 (scores?): all %zu similarities divided by the largest, %g", _pairs.size(),
                        _counts.largest);
}

// An empty list is an error if some content line was well formed, whether or not similarities are
// needed. With no such line, as in an empty file or one with 5 content lines that are all
// malformed, options.needed decides.
bool SimilarityReader::_somePairs() {
    if (!_pairs.empty()) return true;
    if (_counts.lines > _counts.malformed) {
        _doubts.summary("no line names a protein of each network: not a similarity file of these networks");
        return false;
    }
    if (_options.needed) {
        _doubts.summary("no protein pairs in the file, and the objective's similarity share needs them");
        return false;
    }
    _doubts.summary("no protein pairs in the file: it adds no similarity");
    return true;
}

SimilarityRead SimilarityReader::finish(unsigned lineCount) {
    _scale();
    _sayWhatBecameOfLines(lineCount);
    SimilarityRead result;
    // After a failure _somePairs is not called, so its message does not follow the error already
    // printed. The pairs are handed over even then, so a caller has to look at read first.
    result.read = !_failed && _somePairs();
    // The pairs are moved only now, because the summaries and _somePairs still use the list.
    result.pairs = std::move(_pairs);
    result.counts = _counts;
    puts(result.read ? "ReadSEQSIMMatrix: ... Done!" : "ReadSEQSIMMatrix: There were errors.");
    return result;
}

}  // namespace

SimilarityRead readSimilarities(const std::string& path, unsigned group, ProteinHolder& proteins,
                                const SimilarityOptions& options) {
    TextInputStream in;
    if (!openTextInput(kReader, path, in, stdout, "ReadSEQSIMMatrix ERROR: File not found: ")) return {};
    SimilarityReader reader(path, group, proteins, options);
    unsigned lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        chompNewline(line);
        // Blank lines and comments are counted too, so the numbers in messages match the position
        // in the file, and the final value is the total given to finish.
        reader.read(++lineNumber, line);
    }
    return reader.finish(lineNumber);
}

}  // namespace tolvar
