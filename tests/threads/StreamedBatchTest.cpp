#include "threads/StreamedBatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>

#include "threads/MTRand.h"
#include "threads/ThreadPool.h"

namespace {

void countOrRefuseMemory(MTRand&, void* counter, void* refuse, void*) {
    if (refuse) throw std::bad_alloc();
    static_cast<std::atomic<int>*>(counter)->fetch_add(1);
}

}  // namespace

// A full chunk runs while the caller goes on adding: nothing waits for
// finish() to start it.
TEST(StreamedBatchTest, AFullChunkRunsBeforeFinish) {
    testing::internal::CaptureStdout();
    {
        ThreadPool pool;
        pool.start(2);
        StreamedBatch jobs;
        std::atomic<int> counter(0);
        for (size_t job = 0; job < StreamedBatch::kChunkJobs; ++job)
            jobs.add(pool, countOrRefuseMemory, &counter, nullptr, nullptr);
        while (counter.load() < int(StreamedBatch::kChunkJobs)) std::this_thread::yield();
        jobs.add(pool, countOrRefuseMemory, &counter, nullptr, nullptr);
        jobs.finish(pool);
        EXPECT_EQ(counter.load(), int(StreamedBatch::kChunkJobs) + 1);
    }
    testing::internal::GetCapturedStdout();
}

// A job's exception comes back from finish() only once every chunk is done,
// and the jobs can be used again afterwards.
TEST(StreamedBatchTest, AnExceptionWaitsForEveryChunk) {
    testing::internal::CaptureStdout();
    {
        ThreadPool pool;
        pool.start(2);
        StreamedBatch jobs;
        std::atomic<int> counter(0);
        int refuse = 1;
        for (int job = 0; job < 200; ++job)
            jobs.add(pool, countOrRefuseMemory, &counter, job == 3 ? &refuse : nullptr, nullptr);
        EXPECT_THROW(jobs.finish(pool), std::bad_alloc);
        EXPECT_EQ(counter.load(), 199);
        for (int job = 0; job < 40; ++job) jobs.add(pool, countOrRefuseMemory, &counter, nullptr, nullptr);
        jobs.finish(pool);
        EXPECT_EQ(counter.load(), 239);
        EXPECT_TRUE(pool.isIdle());
    }
    testing::internal::GetCapturedStdout();
}
