/*
 * One ticker with an interval of 10 sees every tick in order, so each answer depends on the calls
 * before: 25 is due late, and 30 is due again because the marks stay at multiples of ten.
 */
#include "base/ProgressTicker.h"

#include <gtest/gtest.h>

// Running seconds at successive rounds, and whether --quiet prints a line.
TEST(ProgressTickerTest, OneLinePerIntervalWhateverTheRoundLengths) {
    struct Tick {
        uint32_t seconds;
        bool due;
    };
    const Tick ticks[] = {{0, false}, {9, false}, {10, true}, {10, false}, {19, false}, {25, true},
                          {29, false}, {30, true}, {55, true}, {56, false}, {60, true}};
    ProgressTicker ticker(10);
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.seconds);
        EXPECT_EQ(ticker.due(tick.seconds), tick.due);
    }
}
