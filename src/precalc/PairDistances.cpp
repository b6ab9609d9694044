/*
 * Computes two distances between a pair of nodes, one from their graphlet signatures and one from
 * their degrees. Both read logarithms stored in the nodes' prototypes, so these must be filled in
 * before either call. A term is the absolute difference of two logarithms divided by the logarithm
 * of the larger raw count plus 2, which keeps it symmetric and relative to the size of the counts.
 */
#include "precalc/PairDistances.h"

#include <algorithm>
#include <cmath>

#include "input/ProteinHolder.h"

// Entry i weighs count i of a signature, so the order must match that of graphletCounts.
const double graphlet_weights[73] = {
    1.0, 0.838444532557004, 0.838444532557004, 0.676889065114007,
    0.743940642316373, 0.676889065114007, 0.743940642316373, 0.743940642316373,
    0.582385174873377, 0.624879821261446, 0.515333597671011, 0.546456463288587,
    0.44110990776397, 0.42082970743038, 0.368820463577819, 0.676889065114007,
    0.582385174873377, 0.624879821261446, 0.676889065114007, 0.624879821261446,
    0.582385174873377, 0.582385174873377, 0.676889065114007, 0.676889065114007,
    0.487881284632746, 0.44110990776397, 0.384900995845591, 0.582385174873377,
    0.46332435381845, 0.42082970743038, 0.46332435381845, 0.515333597671011,
    0.42082970743038, 0.46332435381845, 0.487881284632746, 0.546456463288587,
    0.487881284632746, 0.42082970743038, 0.46332435381845, 0.402173731591086,
    0.269193833681854, 0.29039710560496, 0.29039710560496, 0.29039710560496,
    0.402173731591086, 0.42082970743038, 0.313724084901656, 0.301768886375453,
    0.259274239987384, 0.384900995845591, 0.402173731591086, 0.29039710560496,
    0.339648030025923, 0.259274239987384, 0.231821926949119, 0.223345528402594,
    0.353778130228015, 0.158384326393324, 0.223345528402594, 0.158384326393324,
    0.123357261084647, 0.192222662785018, 0.249759642522892, 0.164770349746754,
    0.19962249927108, 0.128841638161964, 0.065989729025416, 0.0617900609595979,
    0.065989729025416, 0.158384326393324, 0.038067031828084, 0.0131344759982275,
    0.00321488230375711,
};

double calcGraphletDistance(const ProteinNode* a, const ProteinNode* b) {
    const NodePrototype& pa = *a->proto;
    const NodePrototype& pb = *b->proto;
    double sum = 0.0;
    for (int i = 0; i < 73; ++i) {
        double larger = std::max(pa.graphletCounts[i], pb.graphletCounts[i]);
        // With both counts 0 the added 2 leaves a divisor of ln 2, about 0.693, instead of an
        // infinite logarithm.
        sum += std::fabs(pa.graphletLogs[i] - pb.graphletLogs[i]) * graphlet_weights[i] /
               std::log(larger + 2.0);
    }
    // This makes a weighted mean: 73 terms of 0.5 each give 0.5.
    return sum / GRAPHLET_WEIGHT_DIVISOR;
}

// Both directions count equally: an in-distance of 0.4 and an out-distance of 0.2 give 0.3.
double calcNodeDegreeDistance(const ProteinNode* a, const ProteinNode* b) {
    double maxPredecessors = std::max(a->predecessors.size(), b->predecessors.size());
    double maxSuccessors = std::max(a->successors.size(), b->successors.size());
    double inDistance = std::fabs(a->proto->logInDegree - b->proto->logInDegree) /
                        std::log(maxPredecessors + 2);
    double outDistance = std::fabs(a->proto->logOutDegree - b->proto->logOutDegree) /
                         std::log(maxSuccessors + 2);
    return (outDistance + inDistance) * 0.5;
}
