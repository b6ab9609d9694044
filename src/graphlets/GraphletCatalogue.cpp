/*
 * Builds a table that gives the orbit of a node directly from a graph's size, pair mask and node
 * label. The constructor takes each shape drawn once, applies every relabelling of its nodes and
 * stores the orbits under the resulting mask, so a lookup needs no isomorphism test. Entries that
 * no relabelling reaches keep -1, which marks graphs that are not connected.
 */
#include "graphlets/GraphletCatalogue.h"

#include <algorithm>
#include <cstring>

namespace {

// Shapes of fewer than five nodes leave the tail of orbit at zero; only the first entries, as many
// as nodes, carry meaning.
struct GraphletShape {
    unsigned nodes;
    const char* edges;  // "01 12" links nodes 0-1 and 1-2
    int8_t orbit[kMaxGraphletNodes];
};

// Each graphlet drawn once; the table below places every relabelling.
const GraphletShape kShapes[] = {
    {2, "01", {0, 0}},
    {3, "01 12", {1, 2, 1}},
    {3, "01 12 02", {3, 3, 3}},
    {4, "01 12 23", {4, 5, 5, 4}},
    {4, "01 02 03", {7, 6, 6, 6}},
    {4, "01 12 23 30", {8, 8, 8, 8}},
    {4, "01 12 20 03", {11, 10, 10, 9}},
    {4, "01 02 03 12 13", {13, 13, 12, 12}},
    {4, "01 02 03 12 13 23", {14, 14, 14, 14}},
    {5, "01 12 23 34", {15, 16, 17, 16, 15}},
    {5, "01 12 23 24", {18, 20, 21, 19, 19}},
    {5, "01 02 03 04", {23, 22, 22, 22, 22}},
    {5, "01 12 20 13 24", {25, 26, 26, 24, 24}},
    {5, "01 12 20 03 34", {30, 29, 29, 28, 27}},
    {5, "01 12 20 03 04", {33, 32, 32, 31, 31}},
    {5, "01 12 23 34 40", {34, 34, 34, 34, 34}},
    {5, "01 12 23 30 04", {38, 37, 36, 37, 35}},
    {5, "01 02 03 12 13 04", {42, 41, 40, 40, 39}},
    {5, "01 12 20 03 34 40", {44, 43, 43, 43, 43}},
    {5, "01 02 03 12 13 24", {48, 48, 47, 46, 45}},
    {5, "02 03 04 12 13 14", {50, 50, 49, 49, 49}},
    {5, "01 12 23 34 40 13", {51, 53, 52, 53, 51}},
    {5, "03 04 13 14 23 24 34", {54, 54, 54, 55, 55}},
    {5, "01 02 03 12 13 23 04", {58, 57, 57, 57, 56}},
    {5, "02 03 04 13 14 24 34", {60, 59, 59, 60, 61}},
    {5, "02 03 04 13 14 23 24", {64, 62, 64, 63, 63}},
    {5, "01 02 03 04 12 13 14 23", {67, 67, 66, 66, 65}},
    {5, "01 12 23 30 04 14 24 34", {68, 68, 68, 68, 69}},
    {5, "01 02 03 04 12 13 14 23 24", {71, 71, 71, 70, 70}},
    {5, "01 02 03 04 12 13 14 23 24 34", {72, 72, 72, 72, 72}},
};

unsigned parseMask(const char* edges) {
    unsigned mask = 0;
    // Steps over two digits and a blank, or over the last two digits to the terminator. "01 12"
    // sets bits 0 and 2, giving mask 5.
    for (const char* at = edges; at[0] && at[1]; at += (at[2] ? 3 : 2))
        mask |= 1u << pairBit(unsigned(at[0] - '0'), unsigned(at[1] - '0'));
    return mask;
}

}  // namespace

unsigned pairBit(unsigned i, unsigned j) {
    // Symmetric, so the order of i and j does not matter; for i < j the bit is j(j-1)/2 + i, as in
    // 4 for the pair 1-3. The diagonal holds 0, which is also the bit of the pair 0-1, so callers
    // must keep i and j different.
    static const unsigned bits[kMaxGraphletNodes][kMaxGraphletNodes] = {
        {0, 0, 1, 3, 6}, {0, 0, 2, 4, 7}, {1, 2, 0, 5, 8}, {3, 4, 5, 0, 9}, {6, 7, 8, 9, 0}};
    return bits[i][j];
}

bool maskLinks(unsigned mask, unsigned i, unsigned j) {
    return i != j && (mask >> pairBit(i, j)) & 1u;
}

unsigned maskEdgeCount(unsigned mask) {
    return unsigned(__builtin_popcount(mask));
}

const GraphletCatalogue& GraphletCatalogue::instance() {
    static const GraphletCatalogue catalogue;
    return catalogue;
}

GraphletCatalogue::GraphletCatalogue() {
    // Filling bytes with -1 works because the entries are one byte wide.
    std::memset(_orbitByMask, -1, sizeof(_orbitByMask));
    for (const GraphletShape& shape : kShapes) {
        Graphlet graphlet{shape.nodes, parseMask(shape.edges), {}};
        std::copy(shape.orbit, shape.orbit + kMaxGraphletNodes, graphlet.orbit);
        _graphlets.push_back(graphlet);
        for (unsigned i = 0; i < shape.nodes; ++i) {
            // When several nodes share an orbit the last one stays: for "01 12" orbit 1 is
            // represented by node 2.
            _graphletOfOrbit[unsigned(shape.orbit[i])] = unsigned(_graphlets.size() - 1);
            _nodeOfOrbit[unsigned(shape.orbit[i])] = i;
        }
        // Starts sorted, as next_permutation needs to reach every order; only the first
        // shape.nodes places are permuted.
        unsigned place[kMaxGraphletNodes] = {0, 1, 2, 3, 4};
        do {
            unsigned relabelled = 0;
            // Node i moves to place[i]. For the path "01 12" with places 1, 0, 2 the links become
            // 0-1 and 0-2, mask 3, and node 0 receives the middle orbit 2.
            for (unsigned i = 0; i < shape.nodes; ++i)
                for (unsigned j = i + 1; j < shape.nodes; ++j)
                    if (maskLinks(graphlet.mask, i, j)) relabelled |= 1u << pairBit(place[i], place[j]);
            // Symmetric shapes reach the same mask more than once, but nodes that a symmetry
            // exchanges share an orbit, so the repeat writes the same values.
            for (unsigned i = 0; i < shape.nodes; ++i)
                _orbitByMask[shape.nodes][relabelled][place[i]] = shape.orbit[i];
        } while (std::next_permutation(place, place + shape.nodes));
    }
}
