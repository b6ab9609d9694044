#pragma once
// Random streams of a repeatable run. Every job that draws random numbers
// draws them from its own stream, named by the run's seed and the job's place
// in the run, never by the worker that happens to run it; so a run gives the
// same result with any number of workers.
#include <cstdint>

// The key of one job's stream (for MTRand::reseed). `phase` tells apart the
// kinds of batch of one algorithm, `round` the batches of one kind and
// `index` the jobs of one batch, in queue order. Keys differ whenever one of
// the four values differs.
uint64_t jobStreamKey(uint64_t runSeed, uint32_t phase, uint32_t round, uint32_t index);
