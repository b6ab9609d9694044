#pragma once
// The clock of --maxsecs: seconds since the run began, before its inputs were
// read, so that reading, counting and preparation count against the limit.
// Monotonic; a test may give it a source of its own.
#include <algorithm>
#include <cstdint>

class RunStartClock {
public:
    // Seconds on some monotonic clock.
    using Source = double (*)();
    static double monotonicSeconds();

    RunStartClock() : _source(monotonicSeconds), _start(monotonicSeconds()) {}

    // Begins anew, now, on `source`.
    void restart(Source source) {
        _source = source;
        _start = source();
    }
    double elapsed() const { return _source() - _start; }
    // Whether the run is past a limit of `limit` seconds; 0 is no limit.
    bool passed(uint32_t limit) const { return limit != 0 && elapsed() > double(limit); }
    // The seconds left before a limit of `limit` seconds is passed, 0 after.
    double left(uint32_t limit) const { return std::max(0.0, double(limit) - elapsed()); }

private:
    Source _source;
    double _start;
};
