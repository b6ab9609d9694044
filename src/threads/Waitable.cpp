/*
 * Thin layer over an SDL condition variable: wait() gives up the inherited mutex while asleep and
 * holds it again on return.
 */
#include "threads/Waitable.h"

#include <SDL2/SDL_mutex.h>

Waitable::Waitable() : _cond(SDL_CreateCond()) {}

Waitable::~Waitable() { SDL_DestroyCond(_cond); }

void Waitable::wait() { SDL_CondWait(_cond, _mutex); }

void Waitable::signal() { SDL_CondSignal(_cond); }

void Waitable::broadcast() { SDL_CondBroadcast(_cond); }
