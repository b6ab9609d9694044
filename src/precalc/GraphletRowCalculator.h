#pragma once
#include <cstdint>
#include <vector>

class ProteinNode;

// One node's graphlet data, copied out of its prototype into one block so the
// row loop streams through memory, with the per-orbit denominator candidate
// ln(count + 2) taken once per node instead of once per pair.
struct GraphletProfile {
    uint32_t counts[73];
    double logs[73];
    double logCountPlus2[73];

    explicit GraphletProfile(const ProteinNode* node);
};

// Computes rows of the graphlet distance table: one reference node against
// every variable node. Each element is bit-identical to calcGraphletDistance:
// ln(max(a, b) + 2) is the logarithm of the larger count, which is one of the
// two precomputed values, and the terms are summed in the same order.
// Read-only after construction, so rows may be computed on several threads.
class GraphletRowCalculator {
public:
    // REQUIRES: variable nodes in id order, their prototypes with graphlet logs.
    explicit GraphletRowCalculator(const std::vector<ProteinNode*>& variableNodes);

    // Writes the distance to the variable node of id k into row[k], k = 1..n(v).
    void computeRow(const ProteinNode* referenceNode, double* row) const;

private:
    std::vector<GraphletProfile> _variableProfiles;  // index k holds id k + 1
};
