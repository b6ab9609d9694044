/*
 * Checks a lock file that one process holds at a time. take() reports whether the lock was taken,
 * is held by another process, whose id it then gives, or failed with a reason. The holder's id is
 * also the file's content.
 */
#include "base/FileLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::ScopedTempDir;

// Another process takes the lock and waits; ours is refused with its id,
// and once it is killed the lock is ours.
TEST(FileLock, HeldByOneProcessUntilItEnds) {
    ScopedTempDir dir;
    // The child reports through this pipe once it has tried the lock; without it the parent could
    // get there first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        FileLock lock;
        long other = 0;
        std::string reason;
        const char answer = lock.take("run.lock", other, reason) == FileLock::Outcome::kTaken ? 'y' : 'n';
        // _exit skips the test program's clean-up, which belongs to the parent.
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    // With the parent's write end closed, read() returns 0 instead of waiting forever if the child
    // dies unheard.
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');
    EXPECT_EQ(readFile("run.lock"), std::to_string(holder) + "\n");

    long other = 0;
    std::string reason;
    {
        FileLock refused;
        EXPECT_EQ(refused.take("run.lock", other, reason), FileLock::Outcome::kHeld);
        EXPECT_EQ(other, long(holder));
    }

    kill(holder, SIGKILL);
    int status;
    // Waiting makes sure the process has ended, and its lock with it.
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    FileLock taken;
    EXPECT_EQ(taken.take("run.lock", other, reason), FileLock::Outcome::kTaken);
    EXPECT_EQ(readFile("run.lock"), std::to_string(getpid()) + "\n");
}

TEST(FileLock, AFileThatCannotBeMadeGivesTheReason) {
    ScopedTempDir dir;
    FileLock lock;
    long holder = 0;
    std::string reason;
    EXPECT_EQ(lock.take("missing/run.lock", holder, reason), FileLock::Outcome::kFailed);
    EXPECT_EQ(reason, "No such file or directory");
}
