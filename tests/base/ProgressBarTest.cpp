/*
 * Checks the text a progress bar writes to stdout. Construction draws the bar at 0, steps redraw
 * it when the whole percentage changes or when forced, and destruction ends the line. So each bar
 * lives in a block of its own that closes before the captured output is read.
 */
#include "base/ProgressBar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A draw starts with a carriage return and a bracket. The carriage return that ends a draw is not
// followed by a bracket and so is not counted.
size_t countDraws(const std::string& output) {
    size_t draws = 0;
    for (size_t at = output.find("\r["); at != std::string::npos; at = output.find("\r[", at + 1)) ++draws;
    return draws;
}

// The bar is 50 characters wide, 2% each, rounded down: 33% fills 16. filled must not exceed 50,
// or the unsigned subtraction wraps.
std::string bar(unsigned filled) { return std::string(filled, '=') + std::string(50 - filled, ' '); }

}  // namespace

TEST(ProgressBarTest, DrawsEachWholePercentageOnce) {
    testing::internal::CaptureStdout();
    {
        ProgressBar progress(3);
        for (int i = 0; i < 3; ++i) progress.Step();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\r[" + bar(0) + "]   0% (0/3)\r" + "\r[" + bar(16) + "]  33% (1/3)\r" + "\r[" + bar(33) +
                  "]  66% (2/3)\r" + "\r[" + bar(50) + "] 100% (3/3)\r" + "\n");
}

TEST(ProgressBarTest, EmptyTotalStaysAtZero) {
    testing::internal::CaptureStdout();
    {
        ProgressBar progress(0);
        // The percentage stays 0 whatever the count, so only the forced step draws again.
        progress.Step(true);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\r[" + bar(0) + "]   0% (0/0)\r" + "\r[" + bar(0) + "]   0% (1/0)\r" + "\n");
}

TEST(ProgressBarTest, RedrawsOnlyWhenThePercentageChanges) {
    testing::internal::CaptureStdout();
    {
        ProgressBar progress(1000);
        for (int i = 0; i < 1000; ++i) progress.Step();
        // Still at 100%, so this call draws nothing and the next one draws because it is forced.
        progress.Update(false);
        progress.Update(true);
    }
    // The first draw at 0, one per percent, and the forced one.
    EXPECT_EQ(countDraws(testing::internal::GetCapturedStdout()), 102u);
}

TEST(ProgressBarTest, LongLoopsDoNotOverflowThePercentage) {
    const unsigned total = 50000000;
    const unsigned done = 43000000;  // done * 100 exceeds 32 bits
    testing::internal::CaptureStdout();
    {
        ProgressBar progress(total);
        for (unsigned i = 0; i < done; ++i) progress.Step();
    }
    std::string output = testing::internal::GetCapturedStdout();
    // The draws for 0 to 86 percent. In 32 bits 43000000 * 100 would wrap to 5032704 and fall back
    // to 0%.
    EXPECT_EQ(countDraws(output), 87u);
    EXPECT_NE(output.find("]  86% (43000000/50000000)\r\n"), std::string::npos);
}

namespace {
// The bar reads its time through fakeClock, so a test moves time by setting this value.
double fakeNow = 0.0;
double fakeClock() { return fakeNow; }
}  // namespace

// The estimate extrapolates the pace so far, switches to minutes for long
// waits and blanks out what a longer earlier text left behind.
TEST(ProgressBarTest, LabelledBarSaysWhatItCountsAndTheTimeLeft) {
    // Set before the bar is built, so that elapsed time counts from 50.
    fakeNow = 50.0;
    testing::internal::CaptureStdout();
    {
        ProgressBar progress(4, "counting", fakeClock);
        fakeNow = 60.0;
        progress.Step();
        // The last three steps happen at this one moment, 100 s after the start. The third leaves
        // 100 / 3 s for the one item to go.
        fakeNow = 150.0;
        progress.Step();
        progress.Step();
        progress.Step();
    }
    // The final 11 blanks cover what ", about 34 s left" (17 characters) has beyond ", done" (6).
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\r[" + bar(0) + "]   0% (0/4) counting\r" +                         //
                  "\r[" + bar(12) + "]  25% (1/4) counting, about 30 s left\r" +   // 10 s for 1 of 4
                  "\r[" + bar(25) + "]  50% (2/4) counting, about 2 min left\r" +  // 100 s for 2 of 4
                  "\r[" + bar(37) + "]  75% (3/4) counting, about 34 s left \r" +  // 33.3 s, rounded up
                  "\r[" + bar(50) + "] 100% (4/4) counting, done" + std::string(11, ' ') + "\r\n");
}
