/*
 * Times steps and reports moments, table sizes and peak memory, all behind the one switch that
 * enabled() reads from the environment. A Step takes wall and processor readings when built and
 * prints the differences when destroyed.
 */
#include "base/StepTimes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace StepTimes {

namespace {
// Set while the process starts, before main.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
// User and system seconds of the whole process so far.
double processorSeconds() {
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0.0;
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

bool enabled() {
    // Set at the first call and kept, so the constructor and destructor of a Step agree even if
    // the variable changes between them.
    static const bool on = [] {
        const char* value = getenv("TOLVAR_PROFILE");
        return value && *value && strcmp(value, "0") != 0;
    }();
    return on;
}

// Only the pointer is kept, so the name must outlive the Step, as a string literal does.
Step::Step(const char* name) : _name(name) {
    if (!enabled())
        return;
    _start = std::chrono::steady_clock::now();
    _cpuStart = processorSeconds();
}

Step::~Step() {
    if (!enabled())
        return;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - _start;
    printf("Profile: step %s %.3f s (cpu %.3f s)\n", _name, took.count(), processorSeconds() - _cpuStart);
}

void moment(const char* what) {
    if (!enabled())
        return;
    // Counts from the start of the process, not from an earlier moment.
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - processStart;
    printf("Profile: at %.3f s: %s\n", since.count(), what);
}

void table(const char* name, uint64_t bytes) {
    if (enabled())
        printf("Profile: table %s %llu bytes\n", name, (unsigned long long)bytes);
}

void peakMemory(const char* when) {
    if (!enabled())
        return;
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        printf("Profile: peak memory %ld KiB (%s)\n", usage.ru_maxrss, when);
}

}  // namespace StepTimes
