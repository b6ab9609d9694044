/*
 * Reads a two-column list of protein names into id pairs, one id from each network, and writes a
 * pairing back as names. Ids start at 1, so 0 can stand for no protein and every lookup by id
 * subtracts one. Reading does not stop at a bad line: faults are gathered and make the result
 * false at the end. Each pair keeps its line number so that the later prematching check can still
 * point into the file.
 */
#include "input/AlignmentFile.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/NodePrototype.h"
#include "input/ProteinHolder.h"

namespace AlignmentFile {

namespace {

// A wrong file (another tool's order, another network) faults on every
// line: only the first are printed, then a count with a guess at the cause.
class FaultReport {
public:
    static const unsigned kShown = 10;

    explicit FaultReport(const std::string& path) : _path(path) {}

    // What made a line fault, for the guess.
    enum Kind { kOneColumn, kOtherNetwork, kNoNetwork, kOther, kKinds };

    // The format attribute counts the implicit this as argument 1, which makes format the fourth
    // and the variadic part the fifth.
    void add(Kind kind, unsigned line, const char* format, ...) __attribute__((format(printf, 4, 5))) {
        // Counted before the print limit applies, so the guess in close() rests on every fault and
        // not just the printed ones.
        ++_byKind[kind];
        if (++_count > kShown) return;
        fprintf(stderr, "Error: %s line %u: ", _path.c_str(), line);
        va_list args;
        va_start(args, format);
        vfprintf(stderr, format, args);
        va_end(args);
        fputc('\n', stderr);
    }

    bool empty() const { return _count == 0; }

    // The closing count, once more faults were found than printed.
    void close() const {
        if (_count <= kShown) return;
        const char* guess = "";
        // A guess needs a strict majority, so at most one kind can qualify: of 12 faults, 7 of one
        // kind give 14 > 12 and a guess, while 6 give none.
        if (2 * _byKind[kOtherNetwork] > _count) guess = ": columns swapped?";
        else if (2 * _byKind[kNoNetwork] > _count) guess = ": another network's names?";
        else if (2 * _byKind[kOneColumn] > _count) guess = ": one protein per line?";
        fprintf(stderr, "Error: %s: %u faults, the first %u shown%s\n", _path.c_str(), _count, kShown, guess);
    }

private:
    std::string _path;
    unsigned _count = 0;
    unsigned _byKind[kKinds] = {};
};

// Finds the named protein of the group; 0 after reporting an unknown name.
uint32_t idOf(const ProteinHolder& proteins, unsigned group, std::string name, unsigned line, FaultReport& faults) {
    // Changes only the local copy; the lookup and both messages use the fixed name.
    fixProteinName(name);
    const auto found = proteins.nodesByName[group].find(name);
    if (found != proteins.nodesByName[group].end()) return found->second->id;
    // Being known in the other group is what separates swapped columns from a foreign network in
    // the closing guess.
    if (proteins.nodesByName[1 - group].count(name))
        faults.add(FaultReport::kOtherNetwork, line, "no protein \"%s\" in network %s (it is in %s)", name.c_str(),
                   proteins.groupNames[group].c_str(), proteins.groupNames[1 - group].c_str());
    else
        faults.add(FaultReport::kNoNetwork, line, "no protein \"%s\" in network %s", name.c_str(),
                   proteins.groupNames[group].c_str());
    return 0;
}

// Remembers the line of each id; false, after reporting, for an id seen before.
bool firstListing(std::vector<unsigned>& lineOf, uint32_t id, const ProteinHolder& proteins, unsigned group,
                  unsigned line, FaultReport& faults) {
    // Line numbers start at 1, so 0 marks an id not yet listed.
    if (lineOf[id] == 0) {
        lineOf[id] = line;
        return true;
    }
    faults.add(FaultReport::kOther, line, "%s is already paired on line %u",
               proteins.nodesById[group][id - 1]->proto->name.c_str(), lineOf[id]);
    return false;
}

}  // namespace

bool read(const std::string& path, const ProteinHolder& proteins, std::vector<ListedPair>& pairs) {
    TextInputStream in;
    if (!openTextInput("AlignmentFile", path, in, stderr, "Error: cannot open alignment file ")) return false;
    // One slot more than there are nodes, because the tables are indexed directly by ids that
    // start at 1.
    std::vector<unsigned> lineOf[2] = {std::vector<unsigned>(proteins.nodesById[0].size() + 1, 0),
                                       std::vector<unsigned>(proteins.nodesById[1].size() + 1, 0)};
    FaultReport faults(path);
    unsigned line = 0;
    for (std::string text; std::getline(in, text);) {
        ++line;
        std::istringstream words(text);
        std::string name0, name1;
        words >> name0 >> name1;
        // Blank and # lines are skipped but were already counted, so reported numbers match the
        // file. Words after the second are ignored.
        if (name0.empty() || name0[0] == '#') continue;
        if (name1.empty()) {
            faults.add(FaultReport::kOneColumn, line, "expected two proteins");
            continue;
        }
        // Both names are looked up before either result is tested, so one line can report two
        // unknown proteins.
        const uint32_t id0 = idOf(proteins, 0, name0, line, faults);
        const uint32_t id1 = idOf(proteins, 1, name1, line, faults);
        if (id0 == 0 || id1 == 0) continue;
        // Both calls must run, since each also records its id. After "A X" and "A Y", the second
        // line faults for A but still claims Y, so a later "B Y" faults as well.
        const bool new0 = firstListing(lineOf[0], id0, proteins, 0, line, faults);
        const bool new1 = firstListing(lineOf[1], id1, proteins, 1, line, faults);
        if (new0 && new1) pairs.push_back({id0, id1, line});
    }
    faults.close();
    if (faults.empty() && pairs.empty()) fprintf(stderr, "WARNING: alignment file %s lists no pairs\n", path.c_str());
    // On false, pairs still holds the lines that passed. A file without pairs only warns and
    // returns true.
    return faults.empty();
}

// Expects ids as read() delivers them: an id of 0 would index before the start of nodesById.
bool checkPrematching(const std::string& path, const ProteinHolder& proteins, const std::vector<ListedPair>& pairs) {
    FaultReport faults(path);
    for (const ListedPair& pair : pairs) {
        const ProteinNode* node0 = proteins.nodesById[0][pair.id0 - 1];
        const ProteinNode* node1 = proteins.nodesById[1][pair.id1 - 1];
        // Prematched namesakes share one id in both groups.
        if (!(node0->prematched || node1->prematched) || pair.id0 == pair.id1) continue;
        // When both nodes are prematched, the message names the one from the first network.
        const ProteinNode* fixed = node0->prematched ? node0 : node1;
        faults.add(FaultReport::kOther, pair.line,
                   "%s is paired with %s, but prematching keeps %s with its namesake (use --no-prematch)",
                   node0->proto->name.c_str(), node1->proto->name.c_str(), fixed->proto->name.c_str());
    }
    faults.close();
    return faults.empty();
}

void write(std::ostream& out, const ProteinHolder& proteins, const IdPairing& pairing) {
    for (const auto& entry : proteins.nodesByName[0]) {
        // The pairing is indexed by first-network id and holds the second-network id, with 0 for
        // unpaired proteins, which get no line.
        const uint32_t partner = pairing[entry.second->id];
        if (partner != 0) out << entry.first << '\t' << proteins.nodesById[1][partner - 1]->proto->name << '\n';
    }
}

IdPairs idPairs(const std::vector<ListedPair>& pairs) {
    IdPairs result;
    result.reserve(pairs.size());
    for (const ListedPair& pair : pairs) result.emplace_back(pair.id0, pair.id1);
    return result;
}

}  // namespace AlignmentFile
