/*
 * Owns one SDL mutex for the object's lifetime.
 */
#include "threads/Lockable.h"

#include <SDL2/SDL_mutex.h>

Lockable::Lockable() : _mutex(SDL_CreateMutex()) {}

Lockable::~Lockable() { SDL_DestroyMutex(_mutex); }

// SDL mutexes are recursive, so each lock needs its own unlock.
void Lockable::lock() { SDL_mutexP(_mutex); }

void Lockable::unlock() { SDL_mutexV(_mutex); }
