/*
 * Scores one alignment against the networks it pairs. The constructor turns each network into a
 * list of links, each held once, and sorted neighbour lists, then picks which group is G1; compute
 * only reads these, so one object can score many pairings. For a pairing, compute turns it to run
 * from G1 to G2, counts conserved and induced links, and feeds the conserved ones to a union-find
 * for LCCS. The resulting values pass through namedMeasures, which fixes names and order, before
 * measureLines formats them.
 */
#include "measures/AlignmentMeasures.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "base/KeptLink.h"
#include "input/G1Group.h"
#include "input/ProteinHolder.h"

namespace {

double ratio(uint64_t part, uint64_t whole) { return whole == 0 ? 0.0 : double(part) / double(whole); }

// Connected pieces of the conserved links, by union-find over G1's ids.
class LinkPieces {
public:
    // Ids start at 1, so slot 0 is spare. It also keeps the vectors from being empty, which
    // mostLinks needs to dereference its maximum.
    explicit LinkPieces(uint32_t nodeCount) : _parent(nodeCount + 1), _links(nodeCount + 1, 0) {
        std::iota(_parent.begin(), _parent.end(), 0u);
    }

    // Link counts live at the roots. Joining pieces of 2 and 3 links gives 2 + 3 + 1 = 6 at rootA;
    // a link inside one piece just adds 1.
    void add(uint32_t a, uint32_t b) {
        uint32_t rootA = _root(a), rootB = _root(b);
        if (rootA != rootB) {
            _parent[rootB] = rootA;
            _links[rootA] += _links[rootB];
        }
        ++_links[rootA];
    }

    // Counts left behind at former roots do no harm: the root that absorbed them holds a larger
    // one.
    uint32_t mostLinks() const { return *std::max_element(_links.begin(), _links.end()); }

private:
    // Each step points a node at its grandparent, so paths shorten as they are walked and later
    // lookups stay quick.
    uint32_t _root(uint32_t id) {
        while (_parent[id] != id) id = _parent[id] = _parent[_parent[id]];
        return id;
    }

    std::vector<uint32_t> _parent;
    std::vector<uint32_t> _links;  // valid at roots
};

}  // namespace

AlignmentMeasures::AlignmentMeasures(const ProteinHolder& proteins) {
    for (unsigned group = 0; group < 2; ++group) {
        const std::vector<ProteinNode*>& nodes = proteins.nodesById[group];
        _nodeCount[group] = uint32_t(nodes.size());
        _neighbours[group].assign(nodes.size() + 1, {});
        for (const ProteinNode* node : nodes) {
            std::vector<uint32_t>& ids = _neighbours[group][node->id];
            for (const Node* other : node->adjacent) ids.push_back(static_cast<const ProteinNode*>(other)->id);
            // _linked searches by bisection and needs this order.
            std::sort(ids.begin(), ids.end());
            // Keeping only the end with the lower id stores link 3-7 once, from node 3, and leaves
            // out self-links.
            for (uint32_t id : ids)
                if (node->id < id) _links[group].emplace_back(node->id, id);
        }
    }
    _smaller = tolvar::g1Group({_nodeCount[0], _links[0].size()}, {_nodeCount[1], _links[1].size()});
}

bool AlignmentMeasures::_linked(unsigned group, uint32_t a, uint32_t b) const {
    const std::vector<uint32_t>& ids = _neighbours[group][a];
    return std::binary_search(ids.begin(), ids.end(), b);
}

// The pairing is indexed by group-0 id whichever group is G1, so it is inverted when G1 is group
// 1. A 0 stands for "unpaired" throughout.
MeasureValues AlignmentMeasures::compute(const IdPairing& pairing, const IdPairs* truePairs) const {
    const unsigned g1 = _smaller, g2 = 1 - _smaller;
    // partner[id in G1] = id in G2, and whether a G2 protein is someone's partner.
    std::vector<uint32_t> partner(_nodeCount[g1] + 1, 0);
    std::vector<uint8_t> isPartner(_nodeCount[g2] + 1, 0);
    for (uint32_t id0 = 1; id0 < pairing.size(); ++id0) {
        const uint32_t id1 = pairing[id0];
        if (id1 == 0) continue;
        if (g1 == 0) partner[id0] = id1;
        else partner[id1] = id0;
        isPartner[g1 == 0 ? id1 : id0] = 1;
    }

    uint64_t conserved = 0;
    LinkPieces pieces(_nodeCount[g1]);
    for (const auto& link : _links[g1]) {
        const uint32_t a = partner[link.first], b = partner[link.second];
        // The zero tests come first, so _linked is asked only about real partners.
        if (tolvar::keepsLink(true, a != 0 && b != 0 && _linked(g2, a, b))) {
            ++conserved;
            pieces.add(link.first, link.second);
        }
    }
    uint64_t induced = 0;
    for (const auto& link : _links[g2])
        if (isPartner[link.first] && isPartner[link.second]) ++induced;

    const uint64_t links1 = _links[g1].size();
    MeasureValues values;
    values.ec = ratio(conserved, links1);
    values.ics = ratio(conserved, induced);
    // With 10 links in G1, 8 induced and 6 conserved, this is 6 / (10 + 8 - 6) = 0.5, while EC is
    // 0.6 and ICS 0.75. Since conserved never exceeds links1, the unsigned subtraction cannot
    // wrap.
    values.s3 = ratio(conserved, links1 + induced - conserved);
    values.lccs = ratio(pieces.mostLinks(), links1);
    if (truePairs) {
        uint64_t held = 0;
        // A true pair whose first id lies beyond the pairing counts as not held, but stays in the
        // divisor.
        for (const auto& pair : *truePairs)
            if (pair.first < pairing.size() && pairing[pair.first] == pair.second) ++held;
        values.nc = ratio(held, truePairs->size());
        values.hasNC = true;
    }
    return values;
}

NamedValues namedMeasures(const MeasureValues& values) {
    NamedValues named = {
        {"EC", values.ec}, {"ICS", values.ics}, {"S3", values.s3}, {"LCCS", values.lccs}};
    if (values.hasNC) named.emplace_back("NC", values.nc);
    if (values.hasObjective) {
        named.emplace_back("Objective (" + values.objectiveName + ")", values.objective);
        if (values.hasMeanSimilarity) named.emplace_back("Mean similarity", values.meanSimilarity);
    }
    return named;
}

std::string measureLines(const MeasureValues& values, const std::string& prefix) {
    std::ostringstream out;
    for (const auto& measure : namedMeasures(values)) {
        const std::string label = measure.first + ":";
        // "EC:" has 3 characters and gets 21 spaces; a label of 24 or more still gets one, so the
        // value never touches it.
        out << prefix << label << std::string(label.size() < 24 ? 24 - label.size() : 1, ' ') << measure.second
            << '\n';
    }
    return out.str();
}
