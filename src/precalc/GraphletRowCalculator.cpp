#include "precalc/GraphletRowCalculator.h"

#include <cmath>

#include "input/ProteinHolder.h"
#include "precalc/PairDistances.h"

GraphletProfile::GraphletProfile(const ProteinNode* node) {
    const NodePrototype& proto = *node->proto;
    for (int i = 0; i < 73; ++i) {
        counts[i] = proto.graphletCounts[i];
        logs[i] = proto.graphletLogs[i];
        logCountPlus2[i] = std::log(double(counts[i]) + 2.0);
    }
}

GraphletRowCalculator::GraphletRowCalculator(const std::vector<ProteinNode*>& variableNodes) {
    _variableProfiles.reserve(variableNodes.size());
    for (const ProteinNode* node : variableNodes)
        _variableProfiles.emplace_back(node);
}

void GraphletRowCalculator::computeRow(const ProteinNode* referenceNode, double* row) const {
    const GraphletProfile reference(referenceNode);
    for (size_t k = 0; k < _variableProfiles.size(); ++k) {
        const GraphletProfile& variable = _variableProfiles[k];
        double sum = 0.0;
        for (int i = 0; i < 73; ++i) {
            // Such a term is +0.0, which leaves the sum unchanged.
            if (variable.logs[i] == reference.logs[i])
                continue;
            double denominator = variable.counts[i] > reference.counts[i]
                                     ? variable.logCountPlus2[i]
                                     : reference.logCountPlus2[i];
            sum += std::fabs(variable.logs[i] - reference.logs[i]) * graphlet_weights[i] /
                   denominator;
        }
        row[k + 1] = sum / GRAPHLET_WEIGHT_DIVISOR;
    }
}
