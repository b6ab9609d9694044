#pragma once
#include <cstdint>
#include <cstring>

// counts[0..15]: edge-state code; bit 0 = edge from the variable node to its
// partner, bit 1 = the reverse, bits 2-3 = the same on the reference side.
// counts[16]: reference node paired with nothing; counts[17]: variable node.
struct GEDInfo {
    uint32_t counts[18];

    GEDInfo() { clear(); }
    void clear() { memset(counts, 0, sizeof counts); }
};
