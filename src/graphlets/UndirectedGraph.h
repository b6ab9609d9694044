#pragma once
// The simple undirected view of a network: nodes 0..n-1, each with its sorted
// list of distinct neighbours. Self-loops and repeated links are dropped and
// a link given in one direction counts in both. Read-only after construction.
#include <cstdint>
#include <utility>
#include <vector>

class UndirectedGraph {
public:
    using Link = std::pair<uint32_t, uint32_t>;

    // REQUIRES: every end of a link is below nodeCount.
    UndirectedGraph(uint32_t nodeCount, const std::vector<Link>& links);

    uint32_t nodeCount() const { return uint32_t(_offsets.size() - 1); }
    uint64_t linkCount() const { return _neighbours.size() / 2; }
    uint32_t degree(uint32_t node) const { return _offsets[node + 1] - _offsets[node]; }
    const uint32_t* neighboursBegin(uint32_t node) const { return _neighbours.data() + _offsets[node]; }
    const uint32_t* neighboursEnd(uint32_t node) const { return _neighbours.data() + _offsets[node + 1]; }

    // Position of a neighbour entry among all entries, for per-link tables.
    uint64_t entryIndex(const uint32_t* entry) const { return uint64_t(entry - _neighbours.data()); }
    uint64_t entryCount() const { return _neighbours.size(); }

    bool linked(uint32_t a, uint32_t b) const;
    // Number of nodes linked to both a and b.
    uint64_t commonNeighbours(uint32_t a, uint32_t b) const;

private:
    std::vector<uint32_t> _offsets;     // node k's neighbours: [_offsets[k], _offsets[k + 1])
    std::vector<uint32_t> _neighbours;
};
