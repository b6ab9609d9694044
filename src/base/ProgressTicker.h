#pragma once
// When --quiet prints its progress line: the first time `interval` seconds of
// running time have passed, then once in every further interval, however
// long the rounds between two calls take.
#include <cstdint>

class ProgressTicker {
public:
    explicit ProgressTicker(uint32_t interval) : _interval(interval), _next(interval) {}

    // True when a line is due at this running time; the next one is then due
    // at the following multiple of the interval.
    bool due(uint32_t seconds) {
        if (seconds < _next) return false;
        _next = seconds - seconds % _interval + _interval;
        return true;
    }

private:
    uint32_t _interval;
    uint32_t _next;
};
