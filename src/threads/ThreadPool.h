#pragma once
// A fixed set of worker threads serving a FIFO queue of job batches.
//
// Batch protocol (main thread only): assertIdle(); then either lock(),
// addJobUnsafe() per item, unlock(), or addJob() per item; then
// waitUntilEmpty(). The jobs so added form the pool's open batch, which
// waitUntilEmpty() submits; when it returns every job has finished and its
// writes are visible to the caller. A submitter with a JobBatch of its own
// uses submit() and wait() (or run()) instead, and waits for that batch only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "threads/Condition.h"
#include "threads/JobBatch.h"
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

    // Starts n workers; n = 0 means one per processor. Call once. Returns
    // false, after printing which worker the system refused and why, when a
    // thread cannot be created; the workers that did start serve the pool
    // until it quits.
    bool start(unsigned long n);

    // Adds a job to the open batch. Returns false, adding nothing, when the
    // pool is quitting or f is null.
    bool addJob(JobFunction f, void* a1, void* a2, void* a3);
    // As addJob. REQUIRES: the caller holds lock().
    bool addJobUnsafe(JobFunction f, void* a1, void* a2, void* a3);

    // Submits the open batch and blocks until no job is queued or runs. A job
    // that threw (the standard library refusing memory) has its exception
    // thrown again here, on the caller, once the batch is done.
    // REQUIRES: not called from a job, and without the lock held.
    void waitUntilEmpty();
    bool isIdle();
    // Marks where the caller expects no job to be queued or running.
    void assertIdle();

    // Queues a whole batch and wakes the workers once. Returns false, queuing
    // nothing, when the pool is quitting. REQUIRES: the batch is not queued.
    bool submit(JobBatch& batch);
    // Blocks until every job of a submitted batch has finished; without
    // workers, runs them on the caller. Throws again what a job of the batch
    // let out, as waitUntilEmpty does. REQUIRES: not called from a job,
    // without the lock held.
    void wait(JobBatch& batch);
    // submit, then wait.
    void run(JobBatch& batch);

    // Stops taking jobs; jobs added earlier still run. With join, waits for
    // every worker to end. A later call with join true joins workers that an
    // earlier call without join left running.
    void quit(bool join);

    // The pool's mutex, for adding a batch with addJobUnsafe.
    void lock() { _signal.lock(); }
    void unlock() { _signal.unlock(); }

    size_t workerCount() const { return _workers.size(); }

    // Quits, forgets every job not yet handed to a worker and waits until
    // the running ones have ended: an exception on the main thread is about
    // to destroy what they point into, and the destructors it runs must not
    // start more. REQUIRES: not called from a job.
    void abandonJobs();

private:
    friend class WorkerThread;

    // False when a worker could not be started.
    bool _spawnWorkers(uint32_t n);
    void _joinWorkers();
    // Workers index and below will never start. REQUIRES: lock held.
    void _noteStartFailure(uint32_t index, const char* reason);
    // REQUIRES: lock held.
    bool _startingDone() const { return _workersStarted + _workersNeverStarted >= _workers.size(); }
    // REQUIRES: lock held.
    void _submitUnsafe(JobBatch& batch);
    // Waits for a batch to be handed out, takes a share of its jobs and
    // returns false once quitting with nothing left. REQUIRES: lock held.
    bool _takeJobs(JobBatch*& batch, size_t& first, size_t& count);
    // Keeps the first exception of the batch. REQUIRES: lock held.
    void _finishJobs(JobBatch& batch, size_t count, std::exception_ptr failure);
    // REQUIRES: lock held.
    static std::exception_ptr _takeFailure(JobBatch& batch);
    // Runs a batch on the caller when no worker exists, so that a batch
    // queued before start() cannot hang its submitter.
    void _runHere(JobBatch& batch);

    // _signal's mutex guards _open, _queue, the counters of every queued
    // batch, _running, _emptyAwaited and _workers; its condition announces
    // new batches and workers started. _finished announces a batch finished
    // that someone waits for (once per batch, not per job): a worker looking
    // for jobs or the waiter of another batch sleeps on.
    Waitable _signal;
    Condition _finished{_signal};
    uint32_t _emptyAwaited = 0;  // callers in waitUntilEmpty
    JobBatch _open;                // jobs of addJob / addJobUnsafe
    std::deque<JobBatch*> _queue;  // batches with jobs not yet handed out
    bool _quitting = false;
    uint32_t _running = 0;  // workers running jobs
    std::vector<WorkerThread*> _workers;
    // Workers whose thread body has begun and started the next one down, or
    // failed to; joining waits for all of them, since a worker's handle is set
    // by another.
    uint32_t _workersStarted = 0;
    // Workers below a refused thread creation, which nobody starts, and why
    // (kept without allocating, since memory may be what ran out).
    uint32_t _workersNeverStarted = 0;
    char _startFailure[160] = "";
};
