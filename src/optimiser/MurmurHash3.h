#pragma once
#include <cstddef>
#include <cstdint>

// The published MurmurHash3, x64 variant with a 128-bit result. out[0] and
// out[1] receive the two 64-bit halves in output order. Blocks are read as
// little-endian words whatever the host order.
void MurmurHash3_x64_128(const void* key, size_t len, uint32_t seed, uint64_t out[2]);
