/*
 * Sums edge-state tallies by fate and halves them into edit-distance figures.
 */
#include "base/RawGED.h"

#include <initializer_list>

static uint32_t sumCounts(const GEDInfo& info, std::initializer_list<unsigned> codes) {
    uint32_t sum = 0;
    for (unsigned code : codes) sum += info.counts[code];
    return sum;
}

uint32_t countEdges(const GEDInfo& info, EdgeFate fate) {
    // The low two bits of a code hold the variable network's directions, the next two the
    // reference network's: 6 is 01 10, opposite one-way edges.
    switch (fate) {
        case EdgeFate::FullyAligned: return sumCounts(info, {5, 10, 15});
        case EdgeFate::PartiallyAligned: return sumCounts(info, {7, 11, 13, 14});
        case EdgeFate::Added: return sumCounts(info, {4, 8, 12});
        case EdgeFate::Removed: return sumCounts(info, {1, 2, 3});
        case EdgeFate::Flipped: return sumCounts(info, {6, 9});
    }
    return 0;
}

uint32_t RawGED(const GEDInfo& info) {
    // Halved after adding: 3 and 5 give 4, not 1 + 2.
    return (countEdges(info, EdgeFate::Added) + countEdges(info, EdgeFate::Removed)) / 2;
}

uint32_t RawGEDPartial(const GEDInfo& info) {
    return (countEdges(info, EdgeFate::Flipped) + countEdges(info, EdgeFate::PartiallyAligned)) / 2;
}
