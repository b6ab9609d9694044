#pragma once
// Jobs handed to a pool in chunks as they are added, so that the workers run
// the first ones while the caller still prepares the rest. Each chunk is a
// batch of its own; finish() waits for all of them.
#include <cstddef>
#include <memory>
#include <vector>

#include "threads/JobBatch.h"
#include "threads/JobFunction.h"

class ThreadPool;

class StreamedBatch {
public:
    static constexpr size_t kChunkJobs = 32;

    // Queues the job; a full chunk goes to the pool at once.
    void add(ThreadPool& pool, JobFunction f, void* a1, void* a2, void* a3);
    // Hands the jobs not yet handed over to the pool, without waiting.
    void submit(ThreadPool& pool);
    // Submits what is left and blocks until every job added since the last
    // finish() has ended. The first exception a job let out is thrown again
    // here, once no job of any chunk runs any more (they may use the
    // caller's data). REQUIRES: not called from a job.
    void finish(ThreadPool& pool);

private:
    // Chunks are kept for reuse; [0, _used) hold this turn's jobs, of which
    // [0, _submitted) went to the pool (a quitting pool refuses them).
    std::vector<std::unique_ptr<JobBatch>> _chunks;
    std::vector<bool> _accepted;
    size_t _used = 0;
    size_t _submitted = 0;
};
