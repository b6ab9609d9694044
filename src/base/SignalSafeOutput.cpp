/*
 * Writes text out and formats unsigned numbers using only stack buffers.
 */
#include "base/SignalSafeOutput.h"

#include <unistd.h>

#include <cstring>

void writeSignalSafe(int fd, const char* text) {
    size_t left = strlen(text);
    while (left > 0) {
        // write may take only part of the text.
        ssize_t done = write(fd, text, left);
        if (done <= 0) return;
        text += done;
        left -= size_t(done);
    }
}

size_t formatUnsignedSignalSafe(unsigned value, char* out) {
    char reversed[10];
    size_t count = 0;
    // Digits come out last first; the do loop gives 0 its one digit.
    do {
        reversed[count++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    for (size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    return count;
}
