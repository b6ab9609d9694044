#pragma once
// Console output usable inside signal handlers: write(2) only, no stdio, no
// allocation, since the interrupted thread may hold the stdio or heap locks.
#include <cstddef>

// Writes the whole text to the descriptor, giving up silently on an error.
void writeSignalSafe(int fd, const char* text);
// Writes the decimal digits of value to out (room for 10) and returns their count.
size_t formatUnsignedSignalSafe(unsigned value, char* out);
