#pragma once
#include <algorithm>
#include <cmath>

class ProteinNode;

// Weight of each of the 73 graphlet orbits: 1 - ln(o) / ln(73), o being the
// orbit's dependency count.
extern const double graphlet_weights[73];
// The weights' sum to ten significant digits; keeps the distance within 0..1.
constexpr double GRAPHLET_WEIGHT_DIVISOR = 30.24731991;

// Distance of two graphlet signatures, symmetric, 0 for equal signatures,
// below 1 otherwise. REQUIRES: both prototypes have their graphlet logs.
double calcGraphletDistance(const ProteinNode* a, const ProteinNode* b);

// What the degree distance reads of a node, taken once per node: a table of
// every pair would otherwise take two logarithms per pair.
struct NodeDegreeLogs {
    double logIn, logOut;  // the prototype's degree logs
    double inScale;        // log(predecessors + 2)
    double outScale;       // log(successors + 2)
};
NodeDegreeLogs nodeDegreeLogs(const ProteinNode* node);

// Distance of the in- and out-degrees, symmetric, 0 for equal degrees.
// REQUIRES: both prototypes have their degree logs.
double calcNodeDegreeDistance(const ProteinNode* a, const ProteinNode* b);
// The same distance from the nodes' logs; the logarithm of the larger degree
// is the larger logarithm, so the result is the same to the bit.
inline double nodeDegreeDistance(const NodeDegreeLogs& a, const NodeDegreeLogs& b) {
    const double inDistance = std::fabs(a.logIn - b.logIn) / std::max(a.inScale, b.inScale);
    const double outDistance = std::fabs(a.logOut - b.logOut) / std::max(a.outScale, b.outScale);
    return (outDistance + inDistance) * 0.5;
}
