#pragma once
// A condition variable paired with the inherited mutex.
#include "threads/Lockable.h"

struct SDL_cond;

class Waitable : public Lockable {
public:
    Waitable();
    ~Waitable() override;

    // REQUIRES: the caller holds the lock.
    void wait();
    void signal();
    void broadcast();

private:
    SDL_cond* _cond;
};
