#include <gtest/gtest.h>

#include <unistd.h>

#include "precalc/LookupMatrix.h"

namespace {

// Their allocators report a refused allocation themselves and end the process.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SKIP_UNDER_ALLOCATING_SANITIZER() GTEST_SKIP() << "the sanitizer reports a refused allocation itself"
#else
#define SKIP_UNDER_ALLOCATING_SANITIZER() (void)0
#endif

TEST(LookupMatrixDeathTest, RefusedMemoryEndsTheRunWithAMessage) {
    SKIP_UNDER_ALLOCATING_SANITIZER();
    LookupMatrix<double> table;
    // 128 TiB, more than a process can address. The message goes to standard
    // output; the death test reads standard error.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            table.resize(uint64_t(1) << 24, uint64_t(1) << 20);
        },
        testing::ExitedWithCode(1),
        "^DataHolder: ERROR: Out of memory for a lookup table of 16777216 x 1048576 entries\n$");
}

}  // namespace
