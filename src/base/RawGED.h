#pragma once
// Edit-distance figures derived from an agent's tally for the console, the
// statistics log and the results report.
#include <cstdint>

#include "base/GEDInfo.h"

// How an edge fared under a mapping; each groups several edge-state codes.
enum class EdgeFate {
    FullyAligned,      // same direction(s) in both networks: 5, 10, 15
    PartiallyAligned,  // one-way in one network, both ways in the other: 7, 11, 13, 14
    Added,             // only in the reference network: 4, 8, 12
    Removed,           // only in the variable network: 1, 2, 3
    Flipped,           // one-way in both networks, opposite directions: 6, 9
};

// Unhalved sum of the tallies of one fate (unsigned 32-bit arithmetic).
uint32_t countEdges(const GEDInfo& info, EdgeFate fate);

// Whole-mapping tallies count each edge from both ends, hence the halving.
uint32_t RawGED(const GEDInfo& info);         // (Added + Removed) / 2
uint32_t RawGEDPartial(const GEDInfo& info);  // (Flipped + PartiallyAligned) / 2
