/*
 * Builds a compact neighbour table: one flat array of sorted lists, with offsets marking where
 * each node's list starts. The constructor counts degrees, turns the counts into offsets, fills
 * the lists, then sorts and shrinks them. Both queries depend on that sorted, duplicate-free
 * order, and both start from the node with the shorter list.
 */
#include "graphlets/UndirectedGraph.h"

#include <algorithm>

UndirectedGraph::UndirectedGraph(uint32_t nodeCount, const std::vector<Link>& links) : _offsets(nodeCount + 1, 0) {
    for (const Link& link : links) {
        if (link.first == link.second) continue;
        ++_offsets[link.first + 1];
        ++_offsets[link.second + 1];
    }
    for (uint32_t k = 0; k < nodeCount; ++k) _offsets[k + 1] += _offsets[k];
    _neighbours.resize(_offsets[nodeCount]);
    // A separate write cursor per node, so the offsets stay intact while the lists fill.
    std::vector<uint32_t> fill(_offsets.begin(), _offsets.end() - 1);
    for (const Link& link : links) {
        if (link.first == link.second) continue;
        _neighbours[fill[link.first]++] = link.second;
        _neighbours[fill[link.second]++] = link.first;
    }
    // Sort and deduplicate each list, then close the gaps left by duplicates.
    uint32_t kept = 0;
    for (uint32_t k = 0; k < nodeCount; ++k) {
        uint32_t* begin = _neighbours.data() + _offsets[k];
        uint32_t* end = _neighbours.data() + _offsets[k + 1];
        std::sort(begin, end);
        end = std::unique(begin, end);
        // Only node k's start is overwritten; the next pass still needs the old _offsets[k + 1].
        // Links (0,1), (1,0), (1,2) give offsets 0, 2, 5, 6 before this loop and 0, 1, 3, 4 after
        // it.
        _offsets[k] = kept;
        kept = uint32_t(std::copy(begin, end, _neighbours.data() + kept) - _neighbours.data());
    }
    _offsets[nodeCount] = kept;
    _neighbours.resize(kept);
    _neighbours.shrink_to_fit();
}

bool UndirectedGraph::linked(uint32_t a, uint32_t b) const {
    if (degree(a) > degree(b)) std::swap(a, b);
    return std::binary_search(neighboursBegin(a), neighboursEnd(a), b);
}

uint64_t UndirectedGraph::commonNeighbours(uint32_t a, uint32_t b) const {
    if (degree(a) > degree(b)) std::swap(a, b);
    const uint32_t* small = neighboursBegin(a);
    const uint32_t* smallEnd = neighboursEnd(a);
    const uint32_t* large = neighboursBegin(b);
    const uint32_t* largeEnd = neighboursEnd(b);
    uint64_t count = 0;
    // Merge when the lists are alike in length, gallop through the long one otherwise.
    if (uint64_t(smallEnd - small) * 16 >= uint64_t(largeEnd - large)) {
        while (small != smallEnd && large != largeEnd) {
            if (*small < *large) ++small;
            else if (*large < *small) ++large;
            else { ++count; ++small; ++large; }
        }
        return count;
    }
    for (; small != smallEnd; ++small) {
        // Searching from the last position is enough because both lists ascend.
        large = std::lower_bound(large, largeEnd, *small);
        if (large == largeEnd) break;
        if (*large == *small) ++count;
    }
    return count;
}
