/*
 * Turns one protein group into an index-based graph and names, writes and checks the text file of
 * its orbit counts. Node indices follow the iteration order of nodesByName, and _graph, _names and
 * the rows of the counts all rely on that one numbering. The file name is derived from the links,
 * and check() compares a file's proteins and degrees with the graph, so a file of another network
 * can be told apart.
 */
#include "graphlets/GroupSignatures.h"

#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <unordered_map>

#include "base/NumberWord.h"
#include "input/Adler32.h"
#include "input/ProteinHolder.h"

namespace {

std::vector<UndirectedGraph::Link> linksOf(const ProteinHolder::NodesByName& nodes) {
    std::map<const Node*, uint32_t> indexOf;
    // Numbers the nodes in map order, the same order in which the constructor collects the names.
    for (const auto& entry : nodes) indexOf.emplace(entry.second, uint32_t(indexOf.size()));
    std::vector<UndirectedGraph::Link> links;
    for (const auto& entry : nodes) {
        const uint32_t from = indexOf[entry.second];
        for (const Node* other : entry.second->adjacent) {
            // Throws if a neighbour is not in this group's map, where operator[] would quietly
            // give it index 0.
            const uint32_t to = indexOf.at(other);
            // A link listed at both ends is kept once, from its lower index, and a link of a node
            // to itself is dropped.
            if (from < to) links.push_back({from, to});
        }
    }
    return links;
}

}  // namespace

GroupSignatures::GroupSignatures(const ProteinHolder& proteins, unsigned group)
    : _graph(uint32_t(proteins.nodesByName[group].size()), linksOf(proteins.nodesByName[group])) {
    for (const auto& entry : proteins.nodesByName[group]) _names.push_back(entry.first);
}

std::string GroupSignatures::fileName() const {
    // The checksum runs over the names at both ends of each link in index order. A protein without
    // links therefore does not change the file name.
    uint32_t checksum = adler32(0, nullptr, 0);
    for (uint32_t node = 0; node < _graph.nodeCount(); ++node)
        for (const uint32_t* other = _graph.neighboursBegin(node); other != _graph.neighboursEnd(node); ++other) {
            // Each link appears in the neighbour lists of both ends, so it is skipped when met
            // from the higher one.
            if (*other < node) continue;
            // Names with their terminating zero bytes, so no two pairs of names run together alike.
            checksum = adler32(checksum, _names[node].c_str(), _names[node].size() + 1);
            checksum = adler32(checksum, _names[*other].c_str(), _names[*other].size() + 1);
        }
    return "grsig-" + std::to_string(_graph.linkCount()) + "-" + std::to_string(checksum) + ".sigs";
}

bool GroupSignatures::write(std::ostream& out, const OrbitCounts& counts) const {
    for (uint32_t node = 0; node < _graph.nodeCount(); ++node) {
        out << _names[node];
        for (unsigned orbit = 0; orbit < kOrbitCount; ++orbit) out << ' ' << counts.row(node)[orbit];
        out << '\n';
    }
    // Stream errors persist, so this one test covers all the lines written above.
    return bool(out);
}

namespace {

// A count as write() puts it: digits only, within 64 bits.
bool parseCount(const std::string& word, uint64_t& count) { return readNumberWord(word, count) == NumberWord::kRead; }

}  // namespace

// Accepts the lines in any order and stops at the first fault; fault is set only when the result
// is false. The counts are validated but not kept, so a caller who wants them must read the file
// separately.
bool GroupSignatures::check(std::istream& in, std::string& fault) const {
    std::unordered_map<std::string, uint32_t> nodeOf;
    for (uint32_t node = 0; node < _graph.nodeCount(); ++node) nodeOf.emplace(_names[node], node);
    // Line numbers start at 1, which leaves 0 to mean that the protein has not been seen.
    std::vector<unsigned> lineOf(_graph.nodeCount(), 0);
    unsigned lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::string at = "line " + std::to_string(lineNumber) + ": ";
        std::istringstream words(line);
        std::string name;
        // A blank line fails here too, even at the end of the file.
        if (!(words >> name)) {
            fault = at + "no protein";
            return false;
        }
        const auto found = nodeOf.find(name);
        if (found == nodeOf.end()) {
            fault = at + "'" + name + "' is not a protein of the network";
            return false;
        }
        const uint32_t node = found->second;
        if (lineOf[node]) {
            fault = at + "'" + name + "' again, first on line " + std::to_string(lineOf[node]);
            return false;
        }
        lineOf[node] = lineNumber;
        unsigned read = 0;
        uint64_t count = 0, degree = 0;
        // read is both the number of counts so far and the orbit of the current word. Words beyond
        // the last orbit are still read, so a line that is too long is reported with its full
        // number of counts.
        for (std::string word; words >> word; ++read) {
            if (!parseCount(word, count)) {
                fault = at + "count " + std::to_string(read) + " of '" + name + "' is '" + word + "'";
                return false;
            }
            if (read == 0) degree = count;
        }
        if (read != kOrbitCount) {
            fault = at + std::to_string(read) + " counts for '" + name + "', not " + std::to_string(kOrbitCount);
            return false;
        }
        // Orbit 0 counts the links at a node, so it must equal the degree. This catches a file
        // made from the same proteins but with other links wherever a degree differs.
        if (degree != _graph.degree(node)) {
            fault = at + "orbit 0 of '" + name + "' is " + std::to_string(degree) + ", its degree " +
                    std::to_string(_graph.degree(node));
            return false;
        }
    }
    // Unknown and repeated names have already been refused, so only missing proteins remain to be
    // found.
    for (uint32_t node = 0; node < _graph.nodeCount(); ++node)
        if (!lineOf[node]) {
            fault = "no line for '" + _names[node] + "'";
            return false;
        }
    return true;
}
