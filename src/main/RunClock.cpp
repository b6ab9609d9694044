#include "main/RunClock.h"

#include <ctime>

#include "settings/UserSettings.h"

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
    if (_settings.maxSecs && RunningTime() > _settings.maxSecs) return true;
    if (_settings.maxIterations && uint32_t(iterations - _iterationsAtStart) >= _settings.maxIterations)
        return true;
    if (_settings.maxSame && hasSolver) return _roundsWithoutImprovement >= _settings.maxSame;
    return false;
}

bool RunClock::AutosaveDue(uint32_t now) const {
    return _settings.autosaveSecs && uint32_t(now - _lastAutosave) >= _settings.autosaveSecs;
}
