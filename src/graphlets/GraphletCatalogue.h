#pragma once
// The connected graphs of two to five nodes in the standard orbit numbering:
// orbit 0 from the 2-node graphlet, 1-3 from 3 nodes, 4-14 from 4 nodes and
// 15-72 from 5 nodes.
//
// A small graph on k labelled nodes is a pair mask: bit pairBit(i, j) is set
// when nodes i and j are linked. Masks use the same bits whatever k is, so a
// mask of k nodes never sets a bit of a node >= k.
#include <cstdint>
#include <vector>

constexpr unsigned kOrbitCount = 73;
constexpr unsigned kMaxGraphletNodes = 5;
constexpr unsigned kPairMasks = 1u << 10;

unsigned pairBit(unsigned i, unsigned j);
bool maskLinks(unsigned mask, unsigned i, unsigned j);
unsigned maskEdgeCount(unsigned mask);

struct Graphlet {
    unsigned nodes;
    unsigned mask;
    int8_t orbit[kMaxGraphletNodes];  // orbit number of each labelled node
};

class GraphletCatalogue {
public:
    // The shared catalogue, built on first use (thread-safe).
    static const GraphletCatalogue& instance();

    const std::vector<Graphlet>& graphlets() const { return _graphlets; }
    // Orbit number of node i in the graph of k nodes with that mask; -1 when
    // the graph is not connected.
    int orbitOf(unsigned k, unsigned mask, unsigned i) const { return _orbitByMask[k][mask][i]; }
    // The graphlet holding orbit o, and one of its nodes in that orbit.
    const Graphlet& graphletOfOrbit(unsigned orbit) const { return _graphlets[_graphletOfOrbit[orbit]]; }
    unsigned nodeOfOrbit(unsigned orbit) const { return _nodeOfOrbit[orbit]; }
    unsigned orbitSize(unsigned orbit) const { return graphletOfOrbit(orbit).nodes; }
    unsigned orbitEdges(unsigned orbit) const { return maskEdgeCount(graphletOfOrbit(orbit).mask); }

private:
    GraphletCatalogue();

    std::vector<Graphlet> _graphlets;
    int8_t _orbitByMask[kMaxGraphletNodes + 1][kPairMasks][kMaxGraphletNodes];
    unsigned _graphletOfOrbit[kOrbitCount];
    unsigned _nodeOfOrbit[kOrbitCount];
};
