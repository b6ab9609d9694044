#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "input/NodePrototype.h"
#include "precalc/PairDistances.h"

class ProteinNode;

// Orbits rounded up to an even count so the per-orbit loop fills whole
// vector lanes; the padding orbit contributes nothing.
constexpr unsigned kPaddedOrbits = 74;

// One node's graphlet data, copied out of its prototype into one block so the
// row loop streams through memory, with the per-orbit denominator candidate
// ln(count + 2) taken once per node instead of once per pair.
struct GraphletProfile {
    double logs[kPaddedOrbits];
    double logCountPlus2[kPaddedOrbits];

    explicit GraphletProfile(const ProteinNode* node);
};

// The graphlet distances of reference nodes to the variable nodes, a row (one
// reference node against every variable node) or a pair at a time. Each is
// bit-identical to calcGraphletDistance: the terms are the same operations
// on the same values, summed in the same order, and ln(max(a, b) + 2) equals
// max(ln(a + 2), ln(b + 2)) exactly, since the logarithms of distinct
// integers below 2^33 lie many units in the last place apart (beyond that,
// counts a few units apart may differ in the last place). Read-only after
// construction, so rows may be computed on several threads.
class GraphletRowCalculator {
public:
    // REQUIRES: variable nodes in id order, their prototypes with graphlet logs.
    explicit GraphletRowCalculator(const std::vector<ProteinNode*>& variableNodes);

    // Writes the distance to the variable node of id k into row[k], k = 1..n(v).
    void computeRow(const ProteinNode* referenceNode, double* row) const;
    // The same for the ids k in [firstId, endId), 1 <= firstId: a share of
    // the row, for one of several threads.
    void computeRow(const GraphletProfile& reference, uint32_t firstId, uint32_t endId, double* row) const {
        for (uint32_t k = firstId; k < endId; ++k)
            row[k] = distance(_variableProfiles[k - 1], reference);
    }
    // The distance of the variable node of this id (1..n(v)) to a reference node.
    double distance(uint32_t variableId, const GraphletProfile& reference) const {
        return distance(_variableProfiles[variableId - 1], reference);
    }

private:
    double distance(const GraphletProfile& variable, const GraphletProfile& reference) const {
        double terms[kPaddedOrbits];
        // Independent per orbit and free of branches, so this loop runs on
        // vector lanes; only the sum below must keep its order.
        for (unsigned i = 0; i < kPaddedOrbits; ++i)
            terms[i] = std::fabs(variable.logs[i] - reference.logs[i]) * _weights[i] /
                       std::max(variable.logCountPlus2[i], reference.logCountPlus2[i]);
        double sum = 0.0;
        for (unsigned i = 0; i < kGraphletOrbits; ++i)
            sum += terms[i];
        return sum / GRAPHLET_WEIGHT_DIVISOR;
    }

    std::vector<GraphletProfile> _variableProfiles;  // index k holds id k + 1
    double _weights[kPaddedOrbits];
};
