#include "graphlets/GroupSignatures.h"

#include <map>
#include <ostream>

#include "input/Adler32.h"
#include "input/ProteinHolder.h"

namespace {

std::vector<UndirectedGraph::Link> linksOf(const ProteinHolder::NodesByName& nodes) {
    std::map<const Node*, uint32_t> indexOf;
    for (const auto& entry : nodes) indexOf.emplace(entry.second, uint32_t(indexOf.size()));
    std::vector<UndirectedGraph::Link> links;
    for (const auto& entry : nodes) {
        const uint32_t from = indexOf[entry.second];
        for (const Node* other : entry.second->adjacent) {
            const uint32_t to = indexOf.at(other);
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
    uint32_t checksum = adler32(0, nullptr, 0);
    for (uint32_t node = 0; node < _graph.nodeCount(); ++node)
        for (const uint32_t* other = _graph.neighboursBegin(node); other != _graph.neighboursEnd(node); ++other) {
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
    return bool(out);
}
