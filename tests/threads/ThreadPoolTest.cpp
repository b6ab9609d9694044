#include "threads/ThreadPool.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "base/StringUtils.h"
#include "threads/MTRand.h"

namespace {

// Marks its slot and records which generator ran it.
void markSlot(MTRand& rng, void* slots, void* index, void* generators) {
    size_t i = reinterpret_cast<size_t>(index);
    static_cast<int*>(slots)[i] += 1;
    static_cast<MTRand**>(generators)[i] = &rng;
}

void countJob(MTRand&, void* counter, void*, void*) { static_cast<std::atomic<int>*>(counter)->fetch_add(1); }

size_t lineCount(const std::string& text, const std::string& line) {
    size_t count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(ThreadPoolTest, BatchIsCompleteWhenWaitReturns) {
    const size_t kJobs = 5000;
    std::vector<int> slots(kJobs, 0);
    std::vector<MTRand*> generators(kJobs, nullptr);
    testing::internal::CaptureStdout();
    {
        ThreadPool pool;
        pool.start(3);
        for (int round = 0; round < 3; ++round) {
            pool.assertIdle();
            pool.lock();
            for (size_t i = 0; i < kJobs; ++i)
                ASSERT_TRUE(pool.addJobUnsafe(markSlot, slots.data(), reinterpret_cast<void*>(i), generators.data()));
            pool.unlock();
            pool.waitUntilEmpty();
            EXPECT_TRUE(pool.isIdle());
            for (size_t i = 0; i < kJobs; ++i) ASSERT_EQ(slots[i], round + 1) << "job " << i;
        }
    }
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("ThreadPool start: 3 workers\n"), std::string::npos);
    // Each worker starts the one below it after announcing itself.
    size_t second = output.find("Worker thread #2 started.\n");
    size_t first = output.find("Worker thread #1 started.\n");
    size_t zeroth = output.find("Worker thread #0 started.\n");
    ASSERT_NE(zeroth, std::string::npos);
    EXPECT_LT(second, first);
    EXPECT_LT(first, zeroth);
    for (const char* line : {"Worker thread #2 exiting.\n", "ThreadPool: Join thread #2\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line;
    // Every job ran with the generator of one of the three workers.
    std::vector<MTRand*> distinct;
    for (MTRand* g : generators)
        if (std::find(distinct.begin(), distinct.end(), g) == distinct.end()) distinct.push_back(g);
    EXPECT_LE(distinct.size(), 3u);
    EXPECT_EQ(std::count(generators.begin(), generators.end(), nullptr), 0);
}

TEST(ThreadPoolTest, AddJobWakesWorkersAndWaitOnIdlePoolReturns) {
    std::atomic<int> counter{0};
    testing::internal::CaptureStdout();
    ThreadPool pool;
    pool.start(2);
    pool.waitUntilEmpty();
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(pool.addJob(countJob, &counter, nullptr, nullptr));
    pool.waitUntilEmpty();
    EXPECT_EQ(counter.load(), 100);
    pool.quit(true);
    testing::internal::GetCapturedStdout();
}

TEST(ThreadPoolTest, QuitRunsQueuedJobsThenRefusesNewOnes) {
    std::atomic<int> counter{0};
    testing::internal::CaptureStdout();
    ThreadPool pool;
    pool.start(2);
    pool.lock();
    for (int i = 0; i < 500; ++i) pool.addJobUnsafe(countJob, &counter, nullptr, nullptr);
    pool.unlock();
    pool.quit(true);
    EXPECT_EQ(counter.load(), 500);
    EXPECT_FALSE(pool.addJob(countJob, &counter, nullptr, nullptr));
    pool.quit(true);
    pool.quit(false);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("ThreadPool: AddJob "), std::string::npos);
    EXPECT_NE(output.find(" -- IGNORED because quitting\n"), std::string::npos);
    // The second and third quit join nobody again.
    EXPECT_EQ(lineCount(output, "ThreadPool: Join thread #"), 2u);
    EXPECT_EQ(lineCount(output, "exiting.\n"), 2u);
}

TEST(ThreadPoolTest, NullJobIsRefused) {
    testing::internal::CaptureStdout();
    ThreadPool pool;
    EXPECT_FALSE(pool.addJob(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(pool.isIdle());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ThreadPool: AddJob (nil) -- IGNORED because quitting\n");
}

TEST(ThreadPoolTest, QuitWithoutJoinLeavesDestructorToJoin) {
    std::atomic<int> counter{0};
    testing::internal::CaptureStdout();
    {
        ThreadPool pool;
        pool.start(2);
        pool.addJob(countJob, &counter, nullptr, nullptr);
        pool.quit(false);
    }
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(counter.load(), 1);
    EXPECT_EQ(lineCount(output, "ThreadPool: Join thread #"), 2u);
}

TEST(ThreadPoolTest, ZeroWorkersMeansOnePerProcessor) {
    testing::internal::CaptureStdout();
    {
        ThreadPool pool;
        pool.start(0);
        EXPECT_EQ(pool.workerCount(), countCPUCores());
    }
    std::string output = testing::internal::GetCapturedStdout();
    std::string cores = std::to_string(countCPUCores());
    EXPECT_NE(output.find("ThreadPool: Detected " + cores + " CPU cores\nThreadPool start: " + cores + " workers\n"),
              std::string::npos);
}

TEST(ThreadPoolTest, BatchQueuedBeforeStartRunsOnTheCaller) {
    std::atomic<int> counter{0};
    testing::internal::CaptureStdout();
    ThreadPool pool;
    for (int i = 0; i < 10; ++i) pool.addJob(countJob, &counter, nullptr, nullptr);
    pool.waitUntilEmpty();
    EXPECT_EQ(counter.load(), 10);
    EXPECT_TRUE(pool.isIdle());
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no worker threads"), std::string::npos);
}

namespace {

// Blocks until the main thread opens the gate.
struct Gate {
    std::atomic<bool> open{false};
};
void waitAtGate(MTRand&, void* gate, void* counter, void*) {
    while (!static_cast<Gate*>(gate)->open.load()) std::this_thread::yield();
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}

void countOrRefuseMemory(MTRand&, void* counter, void* refuse, void*) {
    if (refuse) throw std::bad_alloc();
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}

}  // namespace

// A batch's wait returns when its own jobs are done, even while a job of
// another batch still runs; a waited batch can be filled and run again.
TEST(ThreadPoolTest, BatchesCompleteOnTheirOwn) {
    std::atomic<int> held{0}, counted{0};
    Gate gate;
    testing::internal::CaptureStdout();
    {
        ThreadPool pool;
        pool.start(2);
        JobBatch blocked, free;
        blocked.add(waitAtGate, &gate, &held, nullptr);
        for (int i = 0; i < 1000; ++i) free.add(countJob, &counted, nullptr, nullptr);
        ASSERT_TRUE(pool.submit(blocked));
        pool.run(free);
        EXPECT_EQ(counted.load(), 1000);
        EXPECT_EQ(held.load(), 0);
        gate.open = true;
        pool.wait(blocked);
        EXPECT_EQ(held.load(), 1);
        pool.run(free);
        EXPECT_EQ(counted.load(), 2000);
        EXPECT_TRUE(pool.isIdle());
    }
    testing::internal::GetCapturedStdout();
}

// Refused memory in a job must reach the thread that waits for its batch,
// not end the process from a worker.
TEST(ThreadPoolTest, AJobsExceptionIsThrownAgainOnTheWaitingThread) {
    testing::internal::CaptureStdout();
    {
        ThreadPool pool;
        pool.start(2);
        std::atomic<int> counter(0);
        int refuse = 1;
        for (int job = 0; job < 10; ++job) pool.addJob(countOrRefuseMemory, &counter, job == 3 ? &refuse : nullptr, nullptr);
        EXPECT_THROW(pool.waitUntilEmpty(), std::bad_alloc);
        EXPECT_EQ(counter.load(), 9);
        // Handed on once: the next batch runs and waits as usual.
        pool.addJob(countOrRefuseMemory, &counter, nullptr, nullptr);
        EXPECT_NO_THROW(pool.waitUntilEmpty());
        EXPECT_EQ(counter.load(), 10);

        JobBatch own;
        for (int job = 0; job < 10; ++job) own.add(countOrRefuseMemory, &counter, job == 7 ? &refuse : nullptr, nullptr);
        EXPECT_THROW(pool.run(own), std::bad_alloc);
        EXPECT_EQ(counter.load(), 19);
    }
    testing::internal::GetCapturedStdout();
}

// What the main thread added before an exception left it points into objects
// the unwinding destroys; the quitting pool must not run it.
TEST(ThreadPoolTest, DroppedOpenJobsNeverRun) {
    std::atomic<int> counter(0);
    testing::internal::CaptureStdout();
    {
        ThreadPool pool;
        pool.start(2);
        for (int job = 0; job < 10; ++job) pool.addJob(countJob, &counter, nullptr, nullptr);
        pool.abandonJobs();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(counter.load(), 0);
}

// In a child process: asks SDL for thread stacks of the given size with room
// for one such stack beyond what the process holds now, starts a pool of
// three, runs a batch and exits 3 when the start failed.
[[noreturn]] void startPoolWithStacks(const char* stackSize) {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    setenv("SDL_THREAD_STACK_SIZE", stackSize, 1);
    rlimit room{};
    std::ifstream("/proc/self/statm") >> room.rlim_cur;
    room.rlim_cur = room.rlim_max = room.rlim_cur * uint64_t(sysconf(_SC_PAGESIZE)) + 2000000000ull;
    setrlimit(RLIMIT_AS, &room);
    bool started;
    {
        ThreadPool pool;
        started = pool.start(3);
        std::atomic<int> counter(0);
        for (int job = 0; job < 10; ++job) pool.addJob(countJob, &counter, nullptr, nullptr);
        pool.waitUntilEmpty();
        printf("%zu workers counted %d\n", pool.workerCount(), counter.load());
    }
    fflush(stdout);
    _exit(started ? 0 : 3);
}

// A worker's thread that the system refuses is reported with its reason and
// passed up as false; the workers started before it serve the pool and end
// with it. The stack size decides how many threads fit into the address
// space, without any timing.
TEST(ThreadPoolDeathTest, ARefusedThreadIsReportedAndPassedUp) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own mappings leave no room for a limit on the address space";
#endif
    struct Case {
        const char* name;
        const char* stackSize;
        unsigned startedWorkers;
        const char* refused;
    };
    const Case cases[] = {
        {"the first thread refused", "1000000000000000", 0, "Worker #2"},
        {"refused within the chain", "1500000000", 1, "Worker #1"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EXIT(startPoolWithStacks(row.stackSize), testing::ExitedWithCode(3),
                    std::string("ThreadPool ERROR: Failed to start thread! ") + row.refused + ": [^\n]+\n(.|\n)*" +
                        std::to_string(row.startedWorkers) + " workers counted 10\n");
    }
}
