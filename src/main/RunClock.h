#pragma once
// This run's clock and limits: seconds since the run started, iterations
// since then, rounds without a better best score, and the autosave times.
// Earlier runs of a resumed state count against none of them.
#include <cstdint>

#include "settings/RunOptions.h"

class RunClock {
public:
    explicit RunClock(const tolvar::RunOptions& options) : _options(options) {}

    // Starts the clock with `iterations` done by earlier runs.
    void Start(uint32_t iterations);
    // Seconds since Start, as the 32-bit difference of wall-clock seconds.
    unsigned RunningTime() const;
    // Notes the best final score after an iteration; only a strictly lower
    // one (never NaN) counts as an improvement.
    void NoteBestScore(double best);
    // Whether --maxsecs, --maxiter or (with a solver) --maxsame ends the run
    // with `iterations` done in all.
    bool LimitReached(uint32_t iterations, bool hasSolver) const;
    // Whether --autosave asks for a save at `now` (RunningTime).
    bool AutosaveDue(uint32_t now) const;
    void Autosaved(uint32_t now) { _lastAutosave = now; }

private:
    const tolvar::RunOptions& _options;
    int64_t _startTime = 0;
    uint32_t _iterationsAtStart = 0;
    uint64_t _roundsWithoutImprovement = 0;
    // Every run's first iteration counts as an improvement below this.
    double _bestScoreSeen = 9999999.0;
    uint32_t _lastAutosave = 0;
};
