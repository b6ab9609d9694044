#pragma once
// A mutex. SDL stays behind this folder: callers see only an opaque handle.

struct SDL_mutex;

class Lockable {
public:
    Lockable();
    virtual ~Lockable();
    Lockable(const Lockable&) = delete;
    Lockable& operator=(const Lockable&) = delete;

    void lock();
    void unlock();

protected:
    friend class Condition;
    SDL_mutex* _mutex;
};
