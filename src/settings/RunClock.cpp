/*
 * Reads a steady clock in seconds; only differences between readings carry meaning.
 */
#include "settings/RunClock.h"

#include <chrono>

double RunClock::monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
