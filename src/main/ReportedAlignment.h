#pragma once
// What one save (or --score) hands its outputs: an alignment with the figures
// the report, the alignment file, the measures and the export show, taken
// once so that every output describes the same moment.
#include <cstdint>
#include <string>

#include "measures/AlignmentMeasures.h"
#include "agent/Agent.h"

namespace tolvar {

struct ReportedAlignment {
    explicit ReportedAlignment(const Agent& reported) : agent(reported) {}

    const Agent& agent;  // the best agent, or the --score alignment
    uint32_t iterations = 0;
    // The inputs as the report names and counts them, by group.
    std::string groupNames[2];
    uint32_t nodeCount[2] = {0, 0};
    uint32_t edgeCount[2] = {0, 0};
    // The measures, with the objective's lines when the run shows it; known
    // once the networks are prepared.
    bool hasMeasures = false;
    MeasureValues measures;
    // Shown when --seed was given, so the report says how to repeat the run.
    bool seedGiven = false;
    uint64_t seed = 0;
};

}  // namespace tolvar
