#pragma once
// A job gets the generator of the worker that runs it and three arguments
// that point at whatever it reads and writes; it returns nothing.
class MTRand;

typedef void (*JobFunction)(MTRand& rng, void* arg1, void* arg2, void* arg3);
