/*
 * Draws a text bar on standard output that overwrites itself. Step counts one step and hands over
 * to Update, which works out the whole percentage and calls Print only when it changed or the
 * caller forces it. Only the labelled form sets a clock, and only it shows an estimate.
 */
#include "base/ProgressBar.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {
const uint32_t kBarWidth = 50;
}

bool ProgressBar::drawn = true;

double ProgressBar::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressBar::ProgressBar(unsigned total) : _total(total) { Print(); }

ProgressBar::ProgressBar(unsigned total, std::string label, Clock clock)
    : _total(total), _label(std::move(label)), _clock(clock), _startedAt(clock()) {
    Print();
}

ProgressBar::~ProgressBar() {
    if (!drawn) return;
    putchar('\n');
    fflush(stdout);
}

void ProgressBar::Step(bool force) {
    ++_done;
    Update(force);
}

void ProgressBar::Update(bool force) {
    if (_total == 0) {
        _percent = 0;
    } else {
        // 64-bit product: long loops pass 2^32 / 100 steps.
        uint64_t percent = uint64_t(_done) * 100u / _total;
        // The count may pass the total; the cap keeps the bar at 50 cells.
        _percent = percent > 100 ? 100 : uint32_t(percent);
    }
    if (force || _percent != _lastPercent) {
        _lastPercent = _percent;
        Print();
    }
}

void ProgressBar::Print() {
    if (!drawn) return;
    char bar[kBarWidth + 1];
    // One cell stands for two percent: 37 % fills 18.
    uint32_t filled = _percent / 2;
    for (uint32_t i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '=' : ' ';
    bar[kBarWidth] = '\0';
    if (_label.empty()) {
        printf("\r[%s] %3u%% (%u/%u)\r", bar, _percent, _done, _total);
    } else {
        const std::string tail = " " + _label + _estimate();
        // Pads a shorter tail with blanks, or the end of the longer one would stay on screen.
        const size_t blanks = tail.size() < _lastTailLength ? _lastTailLength - tail.size() : 0;
        _lastTailLength = tail.size();
        printf("\r[%s] %3u%% (%u/%u)%s%*s\r", bar, _percent, _done, _total, tail.c_str(), int(blanks), "");
    }
    fflush(stdout);
}

std::string ProgressBar::_estimate() const {
    if (_done == 0 || _total == 0) return "";
    // Also keeps the unsigned subtraction below from wrapping.
    if (_done >= _total) return ", done";
    const double elapsed = _clock() - _startedAt;
    // Assumes an even pace: 20 s for 10 of 40 steps leaves 20 * 30 / 10 = 60 s.
    const double left = elapsed * double(_total - _done) / double(_done);
    char text[48];
    // Minutes once seconds would read as false precision.
    if (left < 90.0)
        snprintf(text, sizeof text, ", about %.0f s left", std::ceil(left));
    else
        snprintf(text, sizeof text, ", about %.0f min left", std::ceil(left / 60.0));
    return text;
}
