#include "threads/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "main/StringUtils.h"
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
