/*
 * Sleeps and wakes threads on an SDL condition variable that borrows its owner's mutex.
 */
#include "threads/Condition.h"

#include <SDL2/SDL_mutex.h>

#include "threads/Waitable.h"

Condition::Condition(Waitable& owner) : _owner(owner), _cond(SDL_CreateCond()) {}

Condition::~Condition() { SDL_DestroyCond(_cond); }

// Releases the mutex while asleep and retakes it before returning.
void Condition::wait() { SDL_CondWait(_cond, _owner._mutex); }

void Condition::broadcast() { SDL_CondBroadcast(_cond); }
