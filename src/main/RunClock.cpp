/*
 * Keeps the iteration limit relative to the run's own start, while --maxsecs is judged by the
 * clock held in the options.
 */
#include "main/RunClock.h"

#include <ctime>


void RunClock::Start(uint32_t iterations) {
    _startTime = time(nullptr);
    _iterationsAtStart = iterations;
}

unsigned RunClock::RunningTime() const { return uint32_t(time(nullptr)) - uint32_t(_startTime); }

void RunClock::NoteBestScore(double best) {
    if (best < _bestScoreSeen) {
        _bestScoreSeen = best;
        _roundsWithoutImprovement = 0;
    } else {
        ++_roundsWithoutImprovement;
    }
}

bool RunClock::LimitReached(uint32_t iterations, bool hasSolver) const {
    if (_options.runClock.passed(_options.maxSecs)) return true;
    // Zero means no limit. A run resumed at 500 iterations with a limit of 100 ends at 600.
    if (_options.maxIterations && uint32_t(iterations - _iterationsAtStart) >= _options.maxIterations)
        return true;
    if (_options.maxSame && hasSolver) return _roundsWithoutImprovement >= _options.maxSame;
    return false;
}

bool RunClock::AutosaveDue(uint32_t now) const {
    // With an interval of 60 and the last save at 120, the next is due from 180 on.
    return _options.autosaveSecs && uint32_t(now - _lastAutosave) >= _options.autosaveSecs;
}
