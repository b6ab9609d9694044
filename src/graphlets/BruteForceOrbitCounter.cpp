/*
 * Counts orbits by growing connected node sets recursively and looking each one up in the graphlet
 * catalogue. The walker keeps the current set in _members, while the pair mask travels along as an
 * argument, with bits that refer to positions in _members rather than to graph nodes. Each set of
 * two or more nodes is recorded on entry to _extend, then extended until it has five.
 */
#include "graphlets/BruteForceOrbitCounter.h"

#include <algorithm>

namespace {

// Each connected node set is reached once: it grows from its smallest node
// only, through nodes that join the candidate list when they first become
// neighbours of the set.
class SubgraphWalker {
public:
    SubgraphWalker(const UndirectedGraph& graph, OrbitCounts& counts) : _graph(graph), _counts(counts) {}

    void walkFrom(uint32_t start) {
        _members[0] = start;
        std::vector<uint32_t> candidates;
        for (const uint32_t* n = _graph.neighboursBegin(start); n != _graph.neighboursEnd(start); ++n)
            if (*n > start) candidates.push_back(*n);
        _extend(1, 0, candidates, start);
    }

private:
    // Takes the candidates by value because the loop empties them while the caller still needs its
    // own list.
    void _extend(unsigned size, unsigned mask, std::vector<uint32_t> candidates, uint32_t start) {
        if (size >= 2) _record(size, mask);
        if (size == kMaxGraphletNodes) return;
        while (!candidates.empty()) {
            const uint32_t next = candidates.back();
            // A popped node never returns at this level, so later branches leave it out and no set
            // comes up twice. With start 0 and candidates {1, 2} in a triangle, taking 2 gives {0,
            // 2} and {0, 2, 1}; taking 1 then gives only {0, 1}, as _isNew rejects 2 for its link
            // to 0.
            candidates.pop_back();
            std::vector<uint32_t> grown = candidates;
            unsigned grownMask = mask;
            // The new node will sit at position size, so its links to the earlier members set the
            // bits of the pairs (i, size).
            for (unsigned i = 0; i < size; ++i)
                if (_graph.linked(_members[i], next)) grownMask |= 1u << pairBit(i, size);
            for (const uint32_t* n = _graph.neighboursBegin(next); n != _graph.neighboursEnd(next); ++n)
                if (*n > start && _isNew(*n, size, candidates)) grown.push_back(*n);
            // Overwrites the node of the previous branch. Deeper slots may still hold old nodes,
            // but every loop over the members stops at size.
            _members[size] = next;
            _extend(size + 1, grownMask, grown, start);
        }
    }

    // Not in the set, not a candidate already and not next to the set.
    bool _isNew(uint32_t node, unsigned size, const std::vector<uint32_t>& candidates) const {
        // Compares with the set before the node being added, whose own neighbours would otherwise
        // all be rejected.
        for (unsigned i = 0; i < size; ++i)
            if (_members[i] == node || _graph.linked(_members[i], node)) return false;
        return std::find(candidates.begin(), candidates.end(), node) == candidates.end();
    }

    void _record(unsigned size, unsigned mask) {
        const GraphletCatalogue& catalogue = GraphletCatalogue::instance();
        for (unsigned i = 0; i < size; ++i)
            ++_counts.row(_members[i])[catalogue.orbitOf(size, mask, i)];
    }

    const UndirectedGraph& _graph;
    OrbitCounts& _counts;
    uint32_t _members[kMaxGraphletNodes] = {};
};

}  // namespace

OrbitCounts countOrbitsByEnumeration(const UndirectedGraph& graph) {
    OrbitCounts counts(graph.nodeCount());
    SubgraphWalker walker(graph, counts);
    for (uint32_t start = 0; start < graph.nodeCount(); ++start) walker.walkFrom(start);
    return counts;
}
