/*
 * Prints step durations, table sizes and peak memory to stdout, but only when profiling is
 * switched on through the environment. A Step times its own lifetime, from constructor to
 * destructor.
 */
#include "timing/StepTimes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace StepTimes {

bool enabled() {
    // Evaluated at the first call and kept, so a Step's constructor and destructor agree on
    // whether _start was set. Unset, empty and "0" mean off.
    static const bool on = [] {
        const char* value = getenv("TOLVAR_PROFILE");
        return value && *value && strcmp(value, "0") != 0;
    }();
    return on;
}

Step::Step(const char* name) : _name(name) {
    if (enabled())
        _start = std::chrono::steady_clock::now();
}

Step::~Step() {
    if (!enabled())
        return;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - _start;
    printf("Profile: step %s %.3f s\n", _name, took.count());
}

void table(const char* name, uint64_t bytes) {
    if (enabled())
        printf("Profile: table %s %llu bytes\n", name, (unsigned long long)bytes);
}

void peakMemory(const char* when) {
    if (!enabled())
        return;
    // Linux gives ru_maxrss in KiB, the unit printed.
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        printf("Profile: peak memory %ld KiB (%s)\n", usage.ru_maxrss, when);
}

}  // namespace StepTimes
