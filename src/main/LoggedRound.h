#pragma once
// One line of the statistics log: the best agent's figures after a round,
// taken only for the rounds the log is due to show.
#include <cstdint>

#include "measures/AlignmentMeasures.h"

namespace tolvar {

struct LoggedRound {
    uint32_t iteration = 0;  // before this round is counted
    double gedScore = 0.0;
    double edgeCorrectness = 0.0;
    double pairSumScore = 0.0;
    uint32_t rawGED = 0;
    uint32_t rawGEDPartial = 0;
    uint32_t seconds = 0;  // running seconds of all runs of this state
    bool hasMeasures = false;
    MeasureValues measures;
    double finalScore = 0.0;  // the objective's column
};

// Which optional columns a log shows, fixed when it opens.
struct LogColumns {
    uint32_t interval = 1;  // every round up to 200, then every interval-th
    bool measures = false;
    bool nc = false;
    bool objective = false;
};

}  // namespace tolvar
