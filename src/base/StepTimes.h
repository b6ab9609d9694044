#pragma once
// Timings of the preparation steps, sizes of the tables and the peak memory,
// printed for the benchmark suite when the environment variable
// TOLVAR_PROFILE is set (to anything but "0"). Without it nothing is printed
// and nothing is measured, so a normal run's output stays as it was.
#include <chrono>
#include <cstdint>

namespace StepTimes {

// Whether TOLVAR_PROFILE asks for the lines; read once.
bool enabled();

// Prints "Profile: step <name> <seconds> s (cpu <seconds> s)" when it goes
// out of scope: the wall time, and the processor time of all threads, which
// holds also on a busy machine.
class Step {
public:
    explicit Step(const char* name);
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

private:
    const char* _name;
    std::chrono::steady_clock::time_point _start;
    double _cpuStart = 0.0;
};

// Prints "Profile: at <seconds> s: <what>", the time since the process began.
void moment(const char* what);
// Prints "Profile: table <name> <bytes> bytes".
void table(const char* name, uint64_t bytes);
// Prints "Profile: peak memory <KiB> KiB (<when>)", the process's largest
// resident set so far.
void peakMemory(const char* when);

}  // namespace StepTimes
