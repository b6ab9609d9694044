#pragma once
#include <vector>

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

// Computes rows of the graphlet distance table: one reference node against
// every variable node. Each element is bit-identical to calcGraphletDistance:
// the terms are the same operations on the same values, summed in the same
// order, and ln(max(a, b) + 2) equals max(ln(a + 2), ln(b + 2)) exactly,
// since the logarithms of distinct integers below 2^33 lie many units in the
// last place apart (beyond that, counts a few units apart may differ in the
// last place). Read-only after construction, so rows may be computed on
// several threads.
class GraphletRowCalculator {
public:
    // REQUIRES: variable nodes in id order, their prototypes with graphlet logs.
    explicit GraphletRowCalculator(const std::vector<ProteinNode*>& variableNodes);

    // Writes the distance to the variable node of id k into row[k], k = 1..n(v).
    void computeRow(const ProteinNode* referenceNode, double* row) const;

private:
    std::vector<GraphletProfile> _variableProfiles;  // index k holds id k + 1
    double _weights[kPaddedOrbits];
};
