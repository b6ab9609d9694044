/*
 * Merges two aligned networks into one and answers the queries for its attributes. An aligned pair
 * of proteins becomes one node and an unpaired protein a node of its own; edges of both networks
 * between the same two nodes become one edge with a direction mask for each network. The
 * constructor needs its order: labels go into the node ids, and _addNodes fills _nodeOf, where
 * _addEdges looks up the ends.
 */
#include "export/AlignedNetwork.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "input/NodePrototype.h"
#include "input/ProteinHolder.h"

namespace {

// Labels go into node ids before a ':' and pair ids join two ids with a '|',
// which no protein name holds: such labels keep every id unique.
bool usableLabels(const std::string (&names)[2]) {
    for (const std::string& name : names) {
        if (name.empty()) return false;
        // Read as unsigned, bytes above 0x7F, as in UTF-8 names, are not mistaken for control
        // characters.
        for (unsigned char c : name)
            if (c == ':' || c == '|' || c < 0x20 || c == 0x7F) return false;
    }
    // With equal labels, unpaired proteins of the same name in both networks would get the same
    // id.
    return names[0] != names[1];
}

}  // namespace

std::string formatNumber(double value) {
    std::ostringstream text;
    // A stream's default precision keeps six significant digits: 0.123456789 becomes 0.123457.
    text << value;
    return text.str();
}

AlignedNetwork::AlignedNetwork(const ProteinHolder& proteins, const IdPairing& pairing, std::vector<double> similarity)
    : _similarity(std::move(similarity)) {
    const bool usable = usableLabels(proteins.groupNames);
    // One unusable label replaces both, so the labels are then "1" and "2".
    for (unsigned group = 0; group < 2; ++group)
        _labels[group] = usable ? proteins.groupNames[group] : std::to_string(group + 1);
    _addNodes(proteins, pairing);
    _addEdges(proteins);
}

void AlignedNetwork::_addNodes(const ProteinHolder& proteins, const IdPairing& pairing) {
    // Protein ids count from 1, so each table has one slot more than there are proteins and slot 0
    // stays unused.
    for (unsigned group = 0; group < 2; ++group) _nodeOf[group].assign(proteins.nodesById[group].size() + 1, 0);
    auto add = [this](const std::string& id, const ProteinNode* protein0, const ProteinNode* protein1) {
        // Taken before the push, so it is the position the new node will get.
        const uint32_t index = uint32_t(_nodes.size());
        if (protein0) _nodeOf[0][protein0->id] = index;
        if (protein1) _nodeOf[1][protein1->id] = index;
        _nodes.push_back({id, {protein0, protein1}});
    };
    std::vector<bool> paired1(proteins.nodesById[1].size() + 1, false);
    for (const auto& entry : proteins.nodesByName[0]) {
        const std::string id0 = _labels[0] + ":" + entry.first;
        // The pairing is indexed by the first network's protein id and holds the partner's id in
        // the second, with 0 for no partner.
        const uint32_t partner = pairing[entry.second->id];
        if (partner == 0) {
            add(id0, entry.second, nullptr);
            continue;
        }
        const ProteinNode* protein1 = proteins.nodesById[1][partner - 1];
        // Marks the partner as placed, or the last loop would add it again as an unpaired node.
        paired1[partner] = true;
        add(id0 + "|" + _labels[1] + ":" + protein1->proto->name, entry.second, protein1);
    }
    for (const auto& entry : proteins.nodesByName[1])
        if (!paired1[entry.second->id]) add(_labels[1] + ":" + entry.first, nullptr, entry.second);
}

void AlignedNetwork::_addEdges(const ProteinHolder& proteins) {
    // One entry per edge of either network, keyed by its pair of node
    // indexes; sorting brings the two networks' entries of a pair together.
    struct Entry {
        uint64_t key;
        unsigned group;
        uint8_t direction;
    };
    std::vector<Entry> entries;
    for (unsigned group = 0; group < 2; ++group)
        for (const ProteinNode* protein : proteins.nodesById[group])
            for (const Node* successor : protein->successors) {
                const uint32_t from = _nodeOf[group][protein->id];
                const uint32_t to = _nodeOf[group][static_cast<const ProteinNode*>(successor)->id];
                // The smaller index goes into the upper half, so 3 to 7 and 7 to 3 share one key;
                // the direction bit, 1 for the first and 2 for the second, keeps them apart.
                const uint64_t key = from < to ? uint64_t(from) << 32 | to : uint64_t(to) << 32 | from;
                entries.push_back({key, group, uint8_t(from < to ? 1 : 2)});
            }
    // Entries of equal key may come in any order, since merging them with a bitwise or gives the
    // same result.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (const Entry& entry : entries) {
        // Sorted entries of one pair are neighbours, so comparing with the last edge is enough to
        // tell whether a new one starts.
        if (_edges.empty() || (uint64_t(_edges.back().source) << 32 | _edges.back().target) != entry.key)
            _edges.push_back({uint32_t(entry.key >> 32), uint32_t(entry.key), {0, 0}});
        // Both directions in one network give 1 | 2 = 3, and a repeated entry changes nothing.
        _edges.back().direction[entry.group] |= entry.direction;
    }
    // The network counts as directed once an edge runs one way only in either network; masks of
    // just 0 and 3 leave _directed false.
    for (const AlignedEdge& edge : _edges)
        for (uint8_t direction : edge.direction)
            if (direction == 1 || direction == 2) _directed = true;
}

std::string AlignedNetwork::kind(const AlignedEdge& edge) const {
    // Direction plays no part: an edge that runs forward in one network and backward in the other
    // is conserved too.
    if (edge.direction[0] != 0 && edge.direction[1] != 0) return "conserved";
    // Each edge came from at least one entry, so a zero mask for the first network means it is in
    // the second.
    return "only-" + _labels[edge.direction[0] != 0 ? 0 : 1];
}

std::vector<AlignedAttribute> AlignedNetwork::nodeAttributes() const {
    std::vector<AlignedAttribute> attributes = {{AlignedAttribute::kProtein1, "protein1", "string"},
                                                {AlignedAttribute::kProtein2, "protein2", "string"}};
    // The similarity field is offered only when there are values, and value() reads the vector
    // without checking its size, so ask for no field that is not listed here.
    if (hasSimilarity()) attributes.push_back({AlignedAttribute::kSimilarity, "similarity", "double"});
    attributes.push_back({AlignedAttribute::kPrematched, "prematched", "boolean"});
    attributes.push_back({AlignedAttribute::kNetwork, "network", "string"});
    attributes.push_back({AlignedAttribute::kProtein, "protein", "string"});
    return attributes;
}

std::vector<AlignedAttribute> AlignedNetwork::edgeAttributes() const {
    std::vector<AlignedAttribute> attributes = {{AlignedAttribute::kKind, "kind", "string"}};
    if (_directed) {
        attributes.push_back({AlignedAttribute::kDirection0, "direction-" + _labels[0], "string"});
        attributes.push_back({AlignedAttribute::kDirection1, "direction-" + _labels[1], "string"});
    }
    return attributes;
}

std::string AlignedNetwork::value(const AlignedNode& node, AlignedAttribute::Field field) const {
    const ProteinNode* const* protein = node.protein;
    const bool pair = protein[0] && protein[1];
    // Matters only for an unpaired node, where exactly one of the two pointers is set.
    const unsigned group = protein[0] ? 0 : 1;
    switch (field) {
        case AlignedAttribute::kProtein1: return pair ? protein[0]->proto->name : "";
        case AlignedAttribute::kProtein2: return pair ? protein[1]->proto->name : "";
        // Similarities are indexed by the id of the first network's protein.
        case AlignedAttribute::kSimilarity: return pair ? formatNumber(_similarity[protein[0]->id]) : "";
        // The flag is read from the first network's protein alone.
        case AlignedAttribute::kPrematched: return !pair ? "" : protein[0]->prematched ? "true" : "false";
        case AlignedAttribute::kNetwork: return pair ? "" : _labels[group];
        case AlignedAttribute::kProtein: return pair ? "" : protein[group]->proto->name;
        default: return "";
    }
}

std::string AlignedNetwork::value(const AlignedEdge& edge, AlignedAttribute::Field field) const {
    switch (field) {
        case AlignedAttribute::kKind: return kind(edge);
        // Directions are relative to the merged edge: forward runs from source, the lower node
        // index, to target.
        case AlignedAttribute::kDirection0: return directionName(edge.direction[0]);
        case AlignedAttribute::kDirection1: return directionName(edge.direction[1]);
        default: return "";
    }
}

const char* AlignedNetwork::directionName(uint8_t direction) {
    static const char* const kNames[] = {"", "forward", "backward", "both"};
    // The mask keeps the index inside the four names; 0, for an edge absent from that network,
    // gives the empty text.
    return kNames[direction & 3];
}
