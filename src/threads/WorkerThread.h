#pragma once
// One worker of a ThreadPool: takes jobs from the pool's queue until it takes
// a stop marker.
#include <cstdint>

#include "threads/MTRand.h"

class ThreadPool;
struct SDL_Thread;

class WorkerThread {
public:
    // startNext: the worker this one starts as its first act (null for none).
    WorkerThread(uint32_t seed, uint32_t index, ThreadPool* pool, WorkerThread* startNext);
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Creates the thread. False when the system refuses it, with its reason
    // told to the pool.
    bool start();
    // Waits until the thread has ended; nothing happens if it never started.
    void join();

    static int _Launch(void* worker);

    MTRand _rng;  // used only by this worker's thread once it runs
    uint32_t _index;

private:
    ThreadPool* _pool;
    SDL_Thread* _thread = nullptr;
    WorkerThread* _startNext;
};
