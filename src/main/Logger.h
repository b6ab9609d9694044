#pragma once
// The optional statistics log: one tab-separated line of the best agent's
// figures per logged iteration, for plotting the progress of a run.
#include <cstdint>
#include <cstdio>

#include "main/LoggedRound.h"

class Logger {
public:
    Logger() = default;
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Opens the log ("a" mode when append, else "w") and writes the opening
    // line and the header of `columns`. Returns false, with no file open,
    // when the file cannot be opened; prints nothing.
    bool open(const char* path, bool append, const tolvar::LogColumns& columns);
    // Whether a log is open and the iteration is one it shows: every one up
    // to 200, then every interval-th.
    bool due(uint32_t iteration) const;
    // Writes the round's line. Write failures only warn.
    void log(const tolvar::LoggedRound& round);
    void close();

private:
    FILE* _file = nullptr;
    uint32_t _linesSinceFlush = 0;
    tolvar::LogColumns _columns;
};
