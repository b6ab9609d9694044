#include "threads/ThreadPool.h"

#include <cstdio>

#include "main/StringUtils.h"
#include "threads/WorkerThread.h"

ThreadPool::ThreadPool() {}

ThreadPool::~ThreadPool() { quit(true); }

void ThreadPool::start(unsigned long n) {
    if (n == 0) {
        n = countCPUCores();
        printf("ThreadPool: Detected %u CPU cores\n", unsigned(n));
    }
    printf("ThreadPool start: %u workers\n", unsigned(n));
    _spawnWorkers(uint32_t(n));
}

void ThreadPool::_spawnWorkers(uint32_t n) {
    MTRand seeds;
    WorkerThread* previous = nullptr;
    lock();
    for (uint32_t k = 0; k < n; ++k) {
        WorkerThread* worker = new WorkerThread(seeds.drawWord(), k, this, previous);
        _workers.push_back(worker);
        previous = worker;
    }
    unlock();
    // Each worker starts the one below it, so the last one starts the chain.
    if (previous) previous->start();
}

bool ThreadPool::addJob(JobFunction f, void* a1, void* a2, void* a3) {
    lock();
    bool added = addJobUnsafe(f, a1, a2, a3);
    _signal.broadcast();
    unlock();
    return added;
}

bool ThreadPool::addJobUnsafe(JobFunction f, void* a1, void* a2, void* a3) {
    if (_quitting || !f) {
        printf("ThreadPool: AddJob %p -- IGNORED because quitting\n", reinterpret_cast<void*>(f));
        return false;
    }
    _jobs.push_back(Job{f, a1, a2, a3});
    return true;
}

ThreadPool::Job ThreadPool::_takeJob() {
    while (_jobs.empty()) _signal.wait();
    Job job = _jobs.front();
    _jobs.pop_front();
    return job;
}

void ThreadPool::waitUntilEmpty() {
    lock();
    if (_workers.empty()) {
        unlock();
        _runQueuedJobsHere();
        return;
    }
    _signal.broadcast();
    for (;;) {
        while (_running != 0) _signal.wait();
        if (_jobs.empty()) break;
        _signal.wait();
    }
    std::exception_ptr failure = _failure;
    _failure = nullptr;
    unlock();
    if (failure) std::rethrow_exception(failure);
}

void ThreadPool::_runQueuedJobsHere() {
    if (isIdle()) return;
    printf("ThreadPool: WARNING: no worker threads, running the queued jobs on the calling thread\n");
    MTRand rng;
    lock();
    while (!_jobs.empty()) {
        Job job = _jobs.front();
        _jobs.pop_front();
        unlock();
        if (job.function) job.function(rng, job.arg1, job.arg2, job.arg3);
        lock();
    }
    unlock();
}

bool ThreadPool::isIdle() {
    lock();
    bool idle = _jobs.empty() && _running == 0;
    unlock();
    return idle;
}

void ThreadPool::assertIdle() {
    lock();
    unlock();
}

void ThreadPool::quit(bool join) {
    lock();
    if (!_quitting) {
        _quitting = true;
        for (size_t i = 0; i < _workers.size(); ++i) _jobs.push_back(Job{nullptr, nullptr, nullptr, nullptr});
        _signal.broadcast();
    }
    unlock();
    if (join) _joinWorkers();
}

void ThreadPool::_joinWorkers() {
    lock();
    while (_workersStarted < _workers.size()) _signal.wait();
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
