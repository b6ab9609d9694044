#pragma once
// A one-line console progress bar, redrawn in place only when the whole
// percentage changes. No lock of its own: callers stepping it from several
// threads hold theirs around Step.
#include <cstdint>

class ProgressBar {
public:
    // Draws the bar at 0 % at once.
    explicit ProgressBar(unsigned total);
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
    uint32_t _total;
    uint32_t _done = 0;
    uint32_t _percent = 0;
    uint32_t _lastPercent = 0;
};
