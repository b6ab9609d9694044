#pragma once
// The optional statistics log: one tab-separated line of the best agent's
// figures per logged iteration, for plotting the progress of a run.
#include <cstdint>
#include <cstdio>

class ProgramState;

class Logger {
public:
    explicit Logger(const ProgramState& state);
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Opens the log ("a" mode when append, else "w") and writes the opening
    // line and the column header. Returns false, with no file open, when the
    // state has no solver yet or the file cannot be opened; prints nothing.
    bool open(const char* path, bool append);
    // Writes the best agent's line when the current iteration is due: every
    // iteration up to 200, then every _interval-th. Write failures only warn.
    void log();
    void close();

    FILE* _file = nullptr;
    uint32_t _linesSinceFlush = 0;
    uint32_t _interval = 1;
    const ProgramState& _state;
};
