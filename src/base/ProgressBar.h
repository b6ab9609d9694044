#pragma once
// A one-line console progress bar, redrawn in place only when the whole
// percentage changes. No lock of its own: callers stepping it from several
// threads hold theirs around Step.
#include <cstdint>
#include <string>

class ProgressBar {
public:
    // Seconds on some monotonic clock.
    using Clock = double (*)();
    static double steadySeconds();

    // Draws the bar at 0 % at once.
    explicit ProgressBar(unsigned total);
    // A bar that also says what it counts and about how long is left, judged
    // from the pace so far, for the steps whose bar has no form of its own.
    ProgressBar(unsigned total, std::string label, Clock clock = steadySeconds);
    // Ends the line.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Step(bool force = false);
    void Update(bool force = false);
    void Print();

    // When false, bars draw nothing at all: --quiet sets it when standard
    // output is not a terminal, so a log file gets no redrawn fragments.
    // Main thread only, before the first bar.
    static bool drawn;

private:
    // ", about 3 min left" and the like; empty before the first step.
    std::string _estimate() const;

    uint32_t _total;
    uint32_t _done = 0;
    uint32_t _percent = 0;
    uint32_t _lastPercent = 0;
    std::string _label;
    Clock _clock = nullptr;
    double _startedAt = 0.0;
    // Characters after the bar at the last draw, which a shorter text blanks out.
    size_t _lastTailLength = 0;
};
