/*
 * Runs a pool's jobs on an SDL thread. The thread first starts the next worker and counts itself
 * as started, then loops: it takes a share of a batch under the pool's lock, runs it unlocked and
 * reports it under the lock. The loop ends once the pool is quitting and its queue is empty.
 */
#include "threads/WorkerThread.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_thread.h>
#include <cstdio>
#include <exception>

#include "threads/ThreadPool.h"

WorkerThread::WorkerThread(uint32_t seed, uint32_t index, ThreadPool* pool, WorkerThread* startNext)
    : _rng(seed), _index(index), _pool(pool), _startNext(startNext) {}

bool WorkerThread::start() {
    char name[32];
    snprintf(name, sizeof name, "W#%u", _index);
    _thread = SDL_CreateThread(WorkerThread::_Launch, name, this);
    if (_thread) return true;
    // The pool may delete this worker as soon as the failure is noted.
    ThreadPool* pool = _pool;
    pool->lock();
    pool->_noteStartFailure(_index, SDL_GetError());
    pool->unlock();
    return false;
}

void WorkerThread::join() {
    if (_thread) SDL_WaitThread(_thread, nullptr);
    _thread = nullptr;
}

int WorkerThread::_Launch(void* arg) {
    WorkerThread* self = static_cast<WorkerThread*>(arg);
    ThreadPool* pool = self->_pool;
    printf("Worker thread #%u started.\n", self->_index);
    // Must come before the count below: once the pool sees the workers counted, no start() is
    // still writing a _thread handle that join() reads.
    if (self->_startNext) self->_startNext->start();
    pool->lock();
    ++pool->_workersStarted;
    pool->_signal.broadcast();
    pool->unlock();
    pool->lock();
    JobBatch* batch;
    size_t first, count;
    // _takeJobs returns with the lock held in both cases, hence the unlock here and the one after
    // the loop.
    while (pool->_takeJobs(batch, first, count)) {
        pool->unlock();
        // An exception must not end the thread (and the process with it): the
        // batch's waiter gets it instead.
        std::exception_ptr failure;
        for (size_t k = first; k < first + count; ++k) {
            const JobBatch::Job& job = batch->_jobs[k];
            try {
                job.function(self->_rng, job.arg1, job.arg2, job.arg3);
            } catch (...) {
                // A throwing job does not end the share: the remaining jobs still run, and later
                // exceptions are dropped.
                if (!failure) failure = std::current_exception();
            }
        }
        pool->lock();
        pool->_finishJobs(*batch, count, failure);
    }
    pool->unlock();
    printf("Worker thread #%u exiting.\n", self->_index);
    return 0;
}
