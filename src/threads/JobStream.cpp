#include "threads/JobStream.h"

#include "threads/SplitMix64.h"

uint64_t jobStreamKey(uint64_t runSeed, uint32_t phase, uint32_t round, uint32_t index) {
    // Each step is a bijection of the running key for fixed later values, so
    // two places of one run never share a key.
    uint64_t key = runSeed;
    key = splitmix64(key) ^ (uint64_t(phase) << 32 | round);
    key = splitmix64(key) ^ index;
    return splitmix64(key);
}
