#pragma once
// The system of equations behind the fast orbit counter.
//
// Each orbit k gets one equation. Take k's graphlet, keep its node u in orbit
// k and remove a set W of nodes that are pairwise unlinked, each linked to
// the rest, the rest staying connected: what stays is a pattern rooted at u,
// and each removed node is an attachment, a node outside the pattern linked
// to (at least) a given subset of it. For a node x, the equation's value is
// the number of ways to place the pattern as an induced subgraph with its
// root on x and then pick distinct outside nodes for the attachments. Every
// such placement spans a connected node set whose graph contains k's
// graphlet, so the value is a sum over orbits of the same size, each orbit
// counted as often as the placement fits inside its graphlet: a coefficient
// found here by trying every labelling of the small graphs. The orbit k has
// the fewest links among the orbits with a non-zero coefficient, so solving
// the orbits in order of falling link count needs one division each.
#include <cstdint>
#include <vector>

#include "graphlets/GraphletCatalogue.h"

// A connected graph of one to four nodes; node 0 is the root, and every other
// node is linked to some node before it, so placements grow node by node.
struct RootedPattern {
    unsigned nodes;
    unsigned mask;
    // The subsets (bit i = pattern node i) whose outside common neighbours the
    // equations on this pattern need.
    std::vector<unsigned> subsets;
};

// One term of the count of distinct attachment picks: sign times the product,
// over the blocks of a partition of the attachments, of the number of outside
// nodes linked to the union of the block's subsets (an index into the
// pattern's subsets).
struct PickTerm {
    int64_t sign;
    std::vector<unsigned> subsetIndexes;
};

struct OrbitEquation {
    unsigned orbit;
    unsigned pattern;
    std::vector<PickTerm> terms;
    // coefficient[j]: how often the placement fits an occurrence of orbit j.
    int64_t coefficient[kOrbitCount];
};

class OrbitEquations {
public:
    static const OrbitEquations& instance();

    const std::vector<RootedPattern>& patterns() const { return _patterns; }
    // Indexed by orbit.
    const std::vector<OrbitEquation>& equations() const { return _equations; }
    // Orbits in the order they are solved: by falling link count.
    const std::vector<unsigned>& solveOrder() const { return _solveOrder; }

    // Turns equation values into orbit counts, in place.
    void solve(uint64_t* values) const;

private:
    OrbitEquations();
    void _buildEquation(unsigned orbit);
    unsigned _patternIndex(unsigned nodes, unsigned mask);
    unsigned _subsetIndex(unsigned pattern, unsigned subset);

    std::vector<RootedPattern> _patterns;
    std::vector<OrbitEquation> _equations;
    std::vector<unsigned> _solveOrder;
};
