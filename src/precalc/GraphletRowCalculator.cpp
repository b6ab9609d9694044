/*
 * Profiles the variable nodes once at construction, so that each row has only its reference node
 * left to profile.
 */
#include "precalc/GraphletRowCalculator.h"

#include <algorithm>
#include <cmath>

#include "input/ProteinHolder.h"
#include "precalc/PairDistances.h"

GraphletProfile::GraphletProfile(const ProteinNode* node) {
    const NodePrototype& proto = *node->proto;
    for (unsigned i = 0; i < kGraphletOrbits; ++i) {
        logs[i] = proto.graphletLogs[i];
        // The 2 keeps the divisor above zero: a count of 0 gives ln 2.
        logCountPlus2[i] = std::log(double(proto.graphletCounts[i]) + 2.0);
    }
    for (unsigned i = kGraphletOrbits; i < kPaddedOrbits; ++i) {
        logs[i] = 0.0;
        // Not 0, or the padding term would divide 0 by 0.
        logCountPlus2[i] = 1.0;
    }
}

GraphletRowCalculator::GraphletRowCalculator(const std::vector<ProteinNode*>& variableNodes) {
    _variableProfiles.reserve(variableNodes.size());
    for (const ProteinNode* node : variableNodes)
        _variableProfiles.emplace_back(node);
    std::copy(graphlet_weights, graphlet_weights + kGraphletOrbits, _weights);
    std::fill(_weights + kGraphletOrbits, _weights + kPaddedOrbits, 0.0);
}

void GraphletRowCalculator::computeRow(const ProteinNode* referenceNode, double* row) const {
    // With 3 variable nodes the ids are [1, 4): row needs 4 elements and row[0] stays unwritten.
    computeRow(GraphletProfile(referenceNode), 1, uint32_t(_variableProfiles.size()) + 1, row);
}
