#pragma once
// A fixed set of worker threads serving one FIFO queue of jobs.
//
// Batch protocol (main thread only): assertIdle(); then either lock(),
// addJobUnsafe() per item, unlock(), or addJob() per item; then
// waitUntilEmpty(). When it returns every job of the batch has finished and
// its writes are visible to the caller.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <list>
#include <vector>

#include "threads/JobFunction.h"
#include "threads/Waitable.h"

class WorkerThread;

class ThreadPool {
public:
    ThreadPool();
    // Runs what is still queued, stops and joins the workers.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Starts n workers; n = 0 means one per processor. Call once.
    void start(unsigned long n);

    // Queues a job and wakes the workers. Returns false, queuing nothing,
    // when the pool is quitting or f is null.
    bool addJob(JobFunction f, void* a1, void* a2, void* a3);
    // As addJob but wakes nobody. REQUIRES: the caller holds lock().
    bool addJobUnsafe(JobFunction f, void* a1, void* a2, void* a3);

    // Blocks until the queue is empty and no job runs. A job that threw (the
    // standard library refusing memory) has its exception thrown again here,
    // on the caller, once the batch is done.
    // REQUIRES: not called from a job, and without the lock held.
    void waitUntilEmpty();
    bool isIdle();
    // Marks where the caller expects no job to be queued or running.
    void assertIdle();

    // Stops taking jobs; jobs queued earlier still run. With join, waits for
    // every worker to end. A later call with join true joins workers that an
    // earlier call without join left running.
    void quit(bool join);

    // The pool's mutex, for queuing a batch with addJobUnsafe.
    void lock() { _signal.lock(); }
    void unlock() { _signal.unlock(); }

    size_t workerCount() const { return _workers.size(); }

private:
    friend class WorkerThread;

    struct Job {
        JobFunction function;  // null: stop marker
        void* arg1;
        void* arg2;
        void* arg3;
    };

    void _spawnWorkers(uint32_t n);
    void _joinWorkers();
    // Takes the front job, waiting for one. REQUIRES: lock held.
    Job _takeJob();
    // Runs the queue on the caller when no worker exists, so that a batch
    // queued before start() cannot hang its submitter.
    void _runQueuedJobsHere();

    // _signal's mutex guards _jobs, _running, _workers and _failure; its condition
    // announces both new jobs and finished ones.
    std::list<Job> _jobs;
    Waitable _signal;
    bool _quitting = false;
    uint32_t _running = 0;
    std::vector<WorkerThread*> _workers;
    std::exception_ptr _failure;  // the first exception a job let out since the last wait
    // Workers whose thread body has begun and started the next one down;
    // joining waits for all of them, since a worker's handle is set by another.
    uint32_t _workersStarted = 0;
};
