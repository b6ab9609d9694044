#include "threads/ThreadPool.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "base/StringUtils.h"
#include "threads/WorkerThread.h"

ThreadPool::ThreadPool() {}

ThreadPool::~ThreadPool() { quit(true); }

bool ThreadPool::start(unsigned long n) {
    if (n == 0) {
        n = countCPUCores();
        printf("ThreadPool: Detected %u CPU cores\n", unsigned(n));
    }
    printf("ThreadPool start: %u workers\n", unsigned(n));
    return _spawnWorkers(uint32_t(n));
}

bool ThreadPool::_spawnWorkers(uint32_t n) {
    MTRand seeds;
    WorkerThread* previous = nullptr;
    lock();
    for (uint32_t k = 0; k < n; ++k) {
        WorkerThread* worker = new WorkerThread(seeds.drawWord(), k, this, previous);
        _workers.push_back(worker);
        previous = worker;
    }
    unlock();
    // Each worker starts the one below it, so the last one starts the chain;
    // a refusal anywhere in it is known once every worker started or failed to.
    if (previous) previous->start();
    lock();
    while (!_startingDone()) _signal.wait();
    const bool started = _workersNeverStarted == 0;
    if (!started) {
        printf("ThreadPool ERROR: Failed to start thread! %s\n", _startFailure);
        // They are the lowest indexes; without them, jobs go to the workers
        // that run, or to the caller when none does.
        for (uint32_t k = 0; k < _workersNeverStarted; ++k) delete _workers[k];
        _workers.erase(_workers.begin(), _workers.begin() + _workersNeverStarted);
        _workersNeverStarted = 0;
    }
    unlock();
    return started;
}

void ThreadPool::_noteStartFailure(uint32_t index, const char* reason) {
    _workersNeverStarted = index + 1;
    snprintf(_startFailure, sizeof _startFailure, "Worker #%u: %s", unsigned(index),
             reason && *reason ? reason : "no reason given");
    _signal.broadcast();
}

void ThreadPool::abandonJobs() {
    std::unique_lock<ThreadPool> hold(*this);
    _quitting = true;
    _signal.broadcast();
    // Dropped jobs count as finished, so that a destructor's wait for its
    // batch returns.
    for (JobBatch* batch : _queue) {
        batch->_unfinished -= batch->_jobs.size() - batch->_taken;
        batch->_taken = batch->_jobs.size();
    }
    _queue.clear();
    _open.clear();
    ++_emptyAwaited;
    while (_running != 0) _finished.wait();
    --_emptyAwaited;
}

// Adding and queuing allocate, so the lock is held by guards: refused memory
// must not leave it held, or no worker could finish.
bool ThreadPool::addJob(JobFunction f, void* a1, void* a2, void* a3) {
    std::lock_guard<ThreadPool> hold(*this);
    return addJobUnsafe(f, a1, a2, a3);
}

bool ThreadPool::addJobUnsafe(JobFunction f, void* a1, void* a2, void* a3) {
    if (_quitting || !f) {
        printf("ThreadPool: AddJob %p -- IGNORED because quitting\n", reinterpret_cast<void*>(f));
        return false;
    }
    _open.add(f, a1, a2, a3);
    return true;
}

void ThreadPool::_submitUnsafe(JobBatch& batch) {
    batch._taken = 0;
    batch._unfinished = batch._jobs.size();
    if (batch._jobs.empty()) return;
    _queue.push_back(&batch);
    _signal.broadcast();
}

bool ThreadPool::submit(JobBatch& batch) {
    std::lock_guard<ThreadPool> hold(*this);
    const bool accepted = !_quitting;
    if (accepted)
        _submitUnsafe(batch);
    else
        printf("ThreadPool: Batch of %zu jobs -- IGNORED because quitting\n", batch.size());
    return accepted;
}

void ThreadPool::wait(JobBatch& batch) {
    lock();
    if (_workers.empty()) {
        unlock();
        _runHere(batch);
        return;
    }
    batch._awaited = true;
    while (batch._unfinished != 0) _finished.wait();
    batch._awaited = false;
    std::exception_ptr failure = _takeFailure(batch);
    unlock();
    if (failure) std::rethrow_exception(failure);
}

void ThreadPool::run(JobBatch& batch) {
    if (submit(batch)) wait(batch);
}

bool ThreadPool::_takeJobs(JobBatch*& batch, size_t& first, size_t& count) {
    while (_queue.empty()) {
        if (_quitting) return false;
        _signal.wait();
    }
    batch = _queue.front();
    // Large shares while much is left, single jobs at the end, so that the
    // workers finish together although jobs differ in cost.
    const size_t remaining = batch->_jobs.size() - batch->_taken;
    count = std::max<size_t>(1, remaining / (2 * std::max<size_t>(1, _workers.size())));
    first = batch->_taken;
    batch->_taken += count;
    if (batch->_taken == batch->_jobs.size()) _queue.pop_front();
    ++_running;
    return true;
}

void ThreadPool::_finishJobs(JobBatch& batch, size_t count, std::exception_ptr failure) {
    if (failure && !batch._failure) batch._failure = failure;
    --_running;
    batch._unfinished -= count;
    // No job running matters to abandonJobs too, whose batches never finish.
    if ((batch._unfinished == 0 || _running == 0) && (batch._awaited || _emptyAwaited != 0)) _finished.broadcast();
}

void ThreadPool::waitUntilEmpty() {
    std::unique_lock<ThreadPool> hold(*this);
    if (_workers.empty()) {
        hold.unlock();
        _runHere(_open);
        _open.clear();
        return;
    }
    _submitUnsafe(_open);
    ++_emptyAwaited;
    while (!_queue.empty() || _running != 0 || _open._unfinished != 0) _finished.wait();
    --_emptyAwaited;
    _open.clear();
    std::exception_ptr failure = _takeFailure(_open);
    hold.unlock();
    if (failure) std::rethrow_exception(failure);
}

std::exception_ptr ThreadPool::_takeFailure(JobBatch& batch) {
    std::exception_ptr failure = batch._failure;
    batch._failure = nullptr;
    return failure;
}

void ThreadPool::_runHere(JobBatch& batch) {
    if (batch.empty()) return;
    printf("ThreadPool: WARNING: no worker threads, running the queued jobs on the calling thread\n");
    MTRand rng;
    for (const JobBatch::Job& job : batch._jobs) job.function(rng, job.arg1, job.arg2, job.arg3);
    lock();
    batch._taken = batch._jobs.size();
    batch._unfinished = 0;
    unlock();
}

bool ThreadPool::isIdle() {
    lock();
    bool idle = _queue.empty() && _running == 0 && _open.empty();
    unlock();
    return idle;
}

void ThreadPool::assertIdle() {
    lock();
    unlock();
}

void ThreadPool::quit(bool join) {
    {
        std::lock_guard<ThreadPool> hold(*this);
        if (!_quitting) {
            _quitting = true;
            _signal.broadcast();
            // Jobs added before the quit still run.
            if (!_workers.empty()) _submitUnsafe(_open);
        }
    }
    if (join) _joinWorkers();
}

void ThreadPool::_joinWorkers() {
    lock();
    while (!_startingDone()) _signal.wait();
    unlock();
    // Only the main thread changes the worker list after start, so it may be
    // walked without the lock while the workers finish.
    for (size_t i = 0; i < _workers.size(); ++i) {
        printf("ThreadPool: Join thread #%u\n", unsigned(i));
        _workers[i]->join();
        delete _workers[i];
    }
    lock();
    _workers.clear();
    unlock();
}
