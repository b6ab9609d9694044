#pragma once
// Jobs queued together on a ThreadPool with a completion of their own: a
// worker takes several of them at a time, and only the worker that finishes
// the last one wakes whoever waits for the batch, so batches of different
// submitters neither share a counter nor wait for one another.
#include <cstddef>
#include <exception>
#include <vector>

#include "threads/JobFunction.h"

class JobBatch {
public:
    JobBatch() = default;
    JobBatch(const JobBatch&) = delete;
    JobBatch& operator=(const JobBatch&) = delete;

    // REQUIRES: the batch is not submitted, or its wait has returned.
    void add(JobFunction f, void* a1, void* a2, void* a3) { _jobs.push_back(Job{f, a1, a2, a3}); }
    void clear() { _jobs.clear(); }
    size_t size() const { return _jobs.size(); }
    bool empty() const { return _jobs.empty(); }

private:
    friend class ThreadPool;
    friend class WorkerThread;

    struct Job {
        JobFunction function;
        void* arg1;
        void* arg2;
        void* arg3;
    };

    // Not changed while submitted, so workers read their jobs without the lock.
    std::vector<Job> _jobs;
    // Guarded by the pool's lock while submitted.
    size_t _taken = 0;       // jobs handed to workers
    size_t _unfinished = 0;  // jobs not yet finished
    bool _awaited = false;   // a caller sleeps until it is finished
    std::exception_ptr _failure;  // the first exception a job let out
};
