#pragma once
#include <cstdint>

// One step of the splitmix64 sequence: advances `state` by the golden-ratio
// increment and returns a well-mixed word of it. A bijection of the state, so
// distinct states give distinct words.
inline uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
