/*
 * Gives fractional seconds that changes to the system time cannot move.
 */
#include "settings/RunStartClock.h"

#include <chrono>

double RunStartClock::monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
