#include "base/ProgressBar.h"

#include <cstdio>

namespace {
const uint32_t kBarWidth = 50;
}

bool ProgressBar::drawn = true;

ProgressBar::ProgressBar(unsigned total) : _total(total) { Print(); }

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
    uint32_t filled = _percent / 2;
    for (uint32_t i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '=' : ' ';
    bar[kBarWidth] = '\0';
    printf("\r[%s] %3u%% (%u/%u)\r", bar, _percent, _done, _total);
    fflush(stdout);
}
