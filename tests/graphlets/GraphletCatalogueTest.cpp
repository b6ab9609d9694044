/*
 * Recomputes by brute force what the graphlet catalogue reports and compares the two. Node orbits
 * come from trying each order of a graphlet's nodes, and connectivity comes from a flood fill over
 * each link mask. The numbers of orbits and of shapes per size are pinned as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "graphlets/GraphletCatalogue.h"

namespace {

// Moves each link i-j to place[i]-place[j] and returns the resulting mask. place must hold a
// permutation of the node numbers, and pairBit gets its two nodes in either order.
unsigned relabelled(const Graphlet& graphlet, const unsigned* place) {
    unsigned mask = 0;
    for (unsigned i = 0; i < graphlet.nodes; ++i)
        for (unsigned j = i + 1; j < graphlet.nodes; ++j)
            if (maskLinks(graphlet.mask, i, j)) mask |= 1u << pairBit(place[i], place[j]);
    return mask;
}

TEST(GraphletCatalogue, EveryConnectedShapeOnceWithItsAutomorphismOrbits) {
    const GraphletCatalogue& catalogue = GraphletCatalogue::instance();
    std::set<unsigned> orbits;
    unsigned perSize[kMaxGraphletNodes + 1] = {};
    for (const Graphlet& graphlet : catalogue.graphlets()) {
        SCOPED_TRACE(graphlet.mask);
        ++perSize[graphlet.nodes];
        // Two nodes share an orbit exactly when an automorphism maps one onto the other.
        unsigned place[kMaxGraphletNodes] = {0, 1, 2, 3, 4};
        bool related[kMaxGraphletNodes][kMaxGraphletNodes] = {};
        do {
            // An order that leaves the mask unchanged is an automorphism. The continue jumps to
            // the loop condition, so next_permutation still advances.
            if (relabelled(graphlet, place) != graphlet.mask) continue;
            for (unsigned i = 0; i < graphlet.nodes; ++i) related[i][place[i]] = true;
        } while (std::next_permutation(place, place + graphlet.nodes));
        for (unsigned i = 0; i < graphlet.nodes; ++i) {
            orbits.insert(unsigned(graphlet.orbit[i]));
            for (unsigned j = 0; j < graphlet.nodes; ++j)
                EXPECT_EQ(related[i][j], graphlet.orbit[i] == graphlet.orbit[j]) << i << " " << j;
        }
    }
    EXPECT_EQ(kOrbitCount, orbits.size());
    EXPECT_EQ(1u, perSize[2]);
    EXPECT_EQ(2u, perSize[3]);
    EXPECT_EQ(6u, perSize[4]);
    EXPECT_EQ(21u, perSize[5]);
    // Every connected graph of k nodes is one of them; the others have no orbits.
    for (unsigned k = 2; k <= kMaxGraphletNodes; ++k)
        for (unsigned mask = 0; mask < kPairMasks; ++mask) {
            // Since i < j, testing j alone is enough: with k = 3, a link 0-3 rules the mask out.
            bool inside = true;
            for (unsigned i = 0; i < kMaxGraphletNodes; ++i)
                for (unsigned j = i + 1; j < kMaxGraphletNodes; ++j)
                    if (maskLinks(mask, i, j) && j >= k) inside = false;
            if (!inside) continue;
            // reached grows while it is walked, so the loop goes by index: push_back may
            // invalidate iterators.
            std::vector<unsigned> reached = {0};
            for (size_t r = 0; r < reached.size(); ++r)
                for (unsigned j = 0; j < k; ++j)
                    if (maskLinks(mask, reached[r], j) &&
                        std::find(reached.begin(), reached.end(), j) == reached.end())
                        reached.push_back(j);
            EXPECT_EQ(reached.size() == k, catalogue.orbitOf(k, mask, 0) >= 0) << k << " " << mask;
        }
}

}  // namespace
