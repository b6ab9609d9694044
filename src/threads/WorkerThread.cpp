#include "threads/WorkerThread.h"

#include <SDL2/SDL_thread.h>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "threads/ThreadPool.h"

WorkerThread::WorkerThread(uint32_t seed, uint32_t index, ThreadPool* pool, WorkerThread* startNext)
    : _rng(seed), _index(index), _pool(pool), _startNext(startNext) {}

void WorkerThread::start() {
    char name[32];
    snprintf(name, sizeof name, "W#%u", _index);
    _thread = SDL_CreateThread(WorkerThread::_Launch, name, this);
    if (!_thread) {
        puts("ThreadPool ERROR: Failed to start thread!");
        exit(1);
    }
}

void WorkerThread::join() {
    if (_thread) SDL_WaitThread(_thread, nullptr);
    _thread = nullptr;
}

int WorkerThread::_Launch(void* arg) {
    WorkerThread* self = static_cast<WorkerThread*>(arg);
    ThreadPool* pool = self->_pool;
    printf("Worker thread #%u started.\n", self->_index);
    if (self->_startNext) self->_startNext->start();
    pool->lock();
    ++pool->_workersStarted;
    pool->_signal.broadcast();
    pool->unlock();
    for (;;) {
        pool->lock();
        ThreadPool::Job job = pool->_takeJob();
        ++pool->_running;
        pool->unlock();

        // An exception must not end the thread (and the process with it): the
        // waiting main thread gets it instead.
        std::exception_ptr failure;
        if (job.function) {
            try {
                job.function(self->_rng, job.arg1, job.arg2, job.arg3);
            } catch (...) {
                failure = std::current_exception();
            }
        }

        pool->lock();
        if (failure && !pool->_failure) pool->_failure = failure;
        --pool->_running;
        pool->_signal.broadcast();
        pool->unlock();

        if (!job.function) break;
    }
    printf("Worker thread #%u exiting.\n", self->_index);
    return 0;
}
