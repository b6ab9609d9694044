/*
 * Reads a text file of protein name pairs into id pairs, checks them against prematching, and
 * writes a pairing back as names. Reading goes on after a bad line, so one run reports the faults
 * of the whole file. The line number kept with each pair lets the later prematching check point at
 * its source. Ids start at 1 throughout, which leaves 0 free for "none" and makes id - 1 the index
 * into nodesById.
 */
#include "alignment/AlignmentFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/StringUtils.h"
#include "input/NodePrototype.h"
#include "input/ProteinHolder.h"

namespace AlignmentFile {

namespace {

// Finds the named protein of the group; 0 after reporting an unknown name.
uint32_t idOf(const ProteinHolder& proteins, unsigned group, std::string name, const std::string& path,
              unsigned line) {
    // Works on a copy of the name, so the message below shows the name as it was looked up.
    fixProteinName(name);
    const auto found = proteins.nodesByName[group].find(name);
    if (found != proteins.nodesByName[group].end()) return found->second->id;
    fprintf(stderr, "Error: %s line %u: no protein \"%s\" in network %s\n", path.c_str(), line, name.c_str(),
            proteins.groupNames[group].c_str());
    return 0;
}

// Remembers the line of each id; false, after reporting, for an id seen before.
bool firstListing(std::vector<unsigned>& lineOf, uint32_t id, const ProteinHolder& proteins, unsigned group,
                  const std::string& path, unsigned line) {
    // Lines are counted from 1, so 0 means the id has not been listed yet.
    if (lineOf[id] == 0) {
        lineOf[id] = line;
        return true;
    }
    fprintf(stderr, "Error: %s line %u: %s is already paired on line %u\n", path.c_str(), line,
            proteins.nodesById[group][id - 1]->proto->name.c_str(), lineOf[id]);
    return false;
}

}  // namespace

// Appends to pairs without clearing it. On false, the good lines read so far are still in it.
bool read(const std::string& path, const ProteinHolder& proteins, std::vector<ListedPair>& pairs) {
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "Error: cannot open alignment file %s\n", path.c_str());
        return false;
    }
    std::vector<unsigned> lineOf[2] = {std::vector<unsigned>(proteins.nodesById[0].size() + 1, 0),
                                       std::vector<unsigned>(proteins.nodesById[1].size() + 1, 0)};
    bool ok = true;
    unsigned line = 0;
    for (std::string text; std::getline(in, text);) {
        // Counted before blank and comment lines are skipped, so messages match the file's own
        // numbering. Words after the second are ignored.
        ++line;
        std::istringstream words(text);
        std::string name0, name1;
        words >> name0 >> name1;
        if (name0.empty() || name0[0] == '#') continue;
        if (name1.empty()) {
            fprintf(stderr, "Error: %s line %u: expected two proteins\n", path.c_str(), line);
            ok = false;
            continue;
        }
        // Both names are looked up before either result is tested, so a line with two unknown
        // names gets two messages.
        const uint32_t id0 = idOf(proteins, 0, name0, path, line);
        const uint32_t id1 = idOf(proteins, 1, name1, path, line);
        if (id0 == 0 || id1 == 0) {
            ok = false;
            continue;
        }
        const bool new0 = firstListing(lineOf[0], id0, proteins, 0, path, line);
        const bool new1 = firstListing(lineOf[1], id1, proteins, 1, path, line);
        if (new0 && new1) pairs.push_back({id0, id1, line});
        else ok = false;
    }
    return ok;
}

bool checkPrematching(const std::string& path, const ProteinHolder& proteins, const std::vector<ListedPair>& pairs) {
    bool ok = true;
    for (const ListedPair& pair : pairs) {
        const ProteinNode* node0 = proteins.nodesById[0][pair.id0 - 1];
        const ProteinNode* node1 = proteins.nodesById[1][pair.id1 - 1];
        // Prematched namesakes share one id in both groups.
        if (!(node0->prematched || node1->prematched) || pair.id0 == pair.id1) continue;
        const ProteinNode* fixed = node0->prematched ? node0 : node1;
        fprintf(stderr,
                "Error: %s line %u: %s is paired with %s, but prematching keeps %s with its namesake "
                "(use --no-prematch)\n",
                path.c_str(), pair.line, node0->proto->name.c_str(), node1->proto->name.c_str(),
                fixed->proto->name.c_str());
        ok = false;
    }
    return ok;
}

void write(std::ostream& out, const ProteinHolder& proteins, const IdPairing& pairing) {
    for (const auto& entry : proteins.nodesByName[0]) {
        // The pairing is indexed by group-0 id; proteins without a partner get no line.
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
