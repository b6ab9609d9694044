/*
 * Fills one row of fifteen sums per node in a single pass over its neighbour list, each sum placed
 * by linkMomentIndex.
 */
#include "graphlets/LinkMoments.h"

unsigned linkMomentIndex(unsigned degreePower, unsigned trianglePower) {
    // Pairs in order of their degree power, then their triangle power.
    static const unsigned kFirstOfDegreePower[5] = {0, 5, 9, 12, 14};
    // Each degree power has one entry fewer than the last: (2, 1) gives 9 + 1 = 10, (4, 0) gives
    // 14.
    return kFirstOfDegreePower[degreePower] + trianglePower;
}

LinkMoments::LinkMoments(const UndirectedGraph& graph, const std::vector<uint32_t>& trianglesAtLink)
    : _sums(uint64_t(graph.nodeCount()) * kLinkMomentCount, 0) {
    for (uint32_t node = 0; node < graph.nodeCount(); ++node) {
        uint64_t* sums = _sums.data() + uint64_t(node) * kLinkMomentCount;
        for (const uint32_t* b = graph.neighboursBegin(node); b != graph.neighboursEnd(node); ++b) {
            uint64_t degreePowers[5], trianglePowers[5];
            // The link back to node keeps b's degree at least 1, so a leaf gives 0 here.
            linkPowers(graph.degree(*b) - 1, trianglesAtLink[graph.entryIndex(b)], degreePowers, trianglePowers);
            for (unsigned i = 0; i <= 4; ++i)
                for (unsigned j = 0; i + j <= 4; ++j) sums[linkMomentIndex(i, j)] += degreePowers[i] * trianglePowers[j];
        }
    }
}
