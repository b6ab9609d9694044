#pragma once
// Per node, the counts of the 73 orbits: row k holds node k's counts.
#include <cstdint>
#include <vector>

#include "graphlets/GraphletCatalogue.h"

class OrbitCounts {
public:
    explicit OrbitCounts(uint32_t nodeCount = 0) : _counts(uint64_t(nodeCount) * kOrbitCount, 0) {}

    uint32_t nodeCount() const { return uint32_t(_counts.size() / kOrbitCount); }
    uint64_t* row(uint32_t node) { return _counts.data() + uint64_t(node) * kOrbitCount; }
    const uint64_t* row(uint32_t node) const { return _counts.data() + uint64_t(node) * kOrbitCount; }
    bool operator==(const OrbitCounts& other) const { return _counts == other._counts; }

private:
    std::vector<uint64_t> _counts;
};
