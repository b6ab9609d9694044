#pragma once
// A further condition on a Waitable's mutex: waiters that only one kind of
// event concerns sleep on their own condition and are not woken by the rest.
struct SDL_cond;
class Waitable;

class Condition {
public:
    explicit Condition(Waitable& owner);
    ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;
    // REQUIRES: the caller holds the owner's lock.
    void wait();
    void broadcast();

private:
    Waitable& _owner;
    SDL_cond* _cond;
};
