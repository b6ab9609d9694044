#include "threads/StreamedBatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

#include "threads/MTRand.h"
#include "threads/ThreadPool.h"

namespace {

void countOrRefuseMemory(MTRand&, void* counter, void* refuse, void*) {
    if (refuse) throw std::bad_alloc();
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}

// True once counter reaches target. False after a minute, which no working
// pool takes for a chunk of counting jobs: the test then fails, not hangs.
bool waitForCount(const std::atomic<int>& counter, int target) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (counter.load() < target) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

// A started pool of two workers whose messages stay out of the test's output.
class StreamedBatchTest : public testing::Test {
protected:
    void SetUp() override {
        testing::internal::CaptureStdout();
        pool.start(2);
    }
    void TearDown() override {
        pool.quit(true);
        testing::internal::GetCapturedStdout();
    }
    void addCounted(bool refuse) { jobs.add(pool, countOrRefuseMemory, &counter, refuse ? &refusal : nullptr, nullptr); }

    ThreadPool pool;
    StreamedBatch jobs;
    std::atomic<int> counter{0};
    int refusal = 1;
};

// A full chunk runs while the caller goes on adding: nothing waits for
// finish() to start it.
TEST_F(StreamedBatchTest, AFullChunkRunsBeforeFinish) {
    for (size_t job = 0; job < StreamedBatch::kChunkJobs; ++job) addCounted(false);
    const bool ranBeforeFinish = waitForCount(counter, int(StreamedBatch::kChunkJobs));
    addCounted(false);
    jobs.finish(pool);
    EXPECT_TRUE(ranBeforeFinish) << "the full chunk waited for finish()";
    EXPECT_EQ(counter.load(), int(StreamedBatch::kChunkJobs) + 1);
}

// A job's exception comes back from finish() only once every chunk is done,
// and the jobs can be used again afterwards.
TEST_F(StreamedBatchTest, AnExceptionWaitsForEveryChunk) {
    for (int job = 0; job < 200; ++job) addCounted(job == 3);
    EXPECT_THROW(jobs.finish(pool), std::bad_alloc);
    EXPECT_EQ(counter.load(), 199);
    for (int job = 0; job < 40; ++job) addCounted(false);
    jobs.finish(pool);
    EXPECT_EQ(counter.load(), 239);
    EXPECT_TRUE(pool.isIdle());
}
