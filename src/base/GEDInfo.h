#pragma once
#include <cstdint>
#include <cstring>

#include "base/KeptLink.h"

// counts[0..15]: edge-state code; bit 0 = edge from the variable node to its
// partner, bit 1 = the reverse, bits 2-3 = the same on the reference side.
// counts[16]: reference node paired with nothing; counts[17]: variable node.
const unsigned kEdgeStateCodes = 16;
const unsigned kNodeAddedTally = 16;
const unsigned kNodeRemovedTally = 17;
const unsigned kGEDTallies = 18;

// The cost of tallies, or of changes to them, under one cost per tally, in
// index order; code 0 (no edge on either side) never costs anything.
template <typename Count>
double weightedGEDCost(const Count* counts, const double* cost) {
    double sum = 0.0;
    for (unsigned k = 1; k < kGEDTallies; ++k)
        sum += counts[k] * cost[k];
    return sum;
}

// Whether a code has an edge on both sides, whatever its directions: a link
// that the alignment keeps (each of its two ends tallies it once).
inline bool linkedOnBothSides(unsigned code) {
    return tolvar::keepsLink(tolvar::linkedOnSimpleView(code & 1u, code & 2u),
                             tolvar::linkedOnSimpleView(code & 4u, code & 8u));
}

struct GEDInfo {
    uint32_t counts[kGEDTallies];

    GEDInfo() { clear(); }
    void clear() { memset(counts, 0, sizeof counts); }
    // Replaces the share `before` of these tallies by `after` (unsigned 32-bit arithmetic).
    void replaceShare(const GEDInfo& before, const GEDInfo& after) {
        for (unsigned k = 0; k < kGEDTallies; ++k)
            counts[k] += after.counts[k] - before.counts[k];
    }
    double cost(const double* gedCost) const { return weightedGEDCost(counts, gedCost); }
    // The links kept, from both ends' tallies; `change` (a move's, per code)
    // is added first when given.
    uint32_t keptLinks(const int32_t* change = nullptr) const {
        uint32_t ends = 0;
        for (unsigned code = 0; code < kEdgeStateCodes; ++code)
            if (linkedOnBothSides(code))
                ends += counts[code] + (change ? uint32_t(change[code]) : 0u);
        return ends / 2;
    }
};
