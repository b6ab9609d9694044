/*
 * Compares the formatter's digits with std::to_string, from 0 up to the largest 32-bit value.
 */
#include "base/SignalSafeOutput.h"

#include <gtest/gtest.h>

#include <string>

TEST(SignalSafeOutput, FormatsUnsignedNumbersInDecimal) {
    const unsigned values[] = {0, 8, 42, 1000, 4294967295u};
    for (unsigned value : values) {
        SCOPED_TRACE(value);
        // Exactly fits 4294967295 with no room for a terminator, hence the string built from the
        // returned count.
        char digits[10];
        size_t count = formatUnsignedSignalSafe(value, digits);
        EXPECT_EQ(std::string(digits, count), std::to_string(value));
    }
}
