#pragma once
// Per node x, sums over its neighbours b of (degree(b) - 1)^i * t^j, where t
// is the number of triangles on the link x-b, for every i + j up to four:
// the counter sums a pattern's terms over a whole list from them at once.
// Sums are taken modulo 2^64, as the counts they feed.
#include <cstdint>
#include <vector>

#include "graphlets/UndirectedGraph.h"

constexpr unsigned kLinkMomentCount = 15;  // the pairs (i, j) with i + j <= 4

// REQUIRES: degreePower + trianglePower <= 4.
unsigned linkMomentIndex(unsigned degreePower, unsigned trianglePower);

// Fills the powers 0 to 4 of each value.
inline void linkPowers(uint64_t degreeLessOne, uint64_t triangles, uint64_t* degreePowers, uint64_t* trianglePowers) {
    degreePowers[0] = trianglePowers[0] = 1;
    for (unsigned power = 1; power <= 4; ++power) {
        degreePowers[power] = degreePowers[power - 1] * degreeLessOne;
        trianglePowers[power] = trianglePowers[power - 1] * triangles;
    }
}

class LinkMoments {
public:
    // trianglesAtLink: per neighbour entry of the graph, the triangles on its link.
    LinkMoments(const UndirectedGraph& graph, const std::vector<uint32_t>& trianglesAtLink);

    // kLinkMomentCount sums, indexed by linkMomentIndex.
    const uint64_t* of(uint32_t node) const { return _sums.data() + uint64_t(node) * kLinkMomentCount; }

private:
    std::vector<uint64_t> _sums;
};
