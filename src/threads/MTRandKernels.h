#pragma once
// The generator's kernels one by one, for the tests that hold each wide
// kernel the processor runs to the plain one; the generator itself takes the
// widest the processor has.
#include <cstdint>

namespace mtrandkernels {

enum class Width { kPlain, kAvx2, kAvx512 };

// Whether this build and processor run the width's kernels.
bool runs(Width width);

// The next 624 words of the recurrence in state, and their tempered outputs.
// REQUIRES: runs(width).
void renewState(Width width, uint32_t* state, uint32_t* tempered);

// For the words k in [first, end) of a 624-word buffer (first a multiple of
// 64), bit k % 64 of valid[k / 64]: (word & mask) <= n, and of pass[k / 64]:
// anyMayPass and word <= mayPass; bits from end on are 0. The marks have no
// AVX-512 kernel. REQUIRES: runs(width), width is not kAvx512.
void markPickWords(Width width, const uint32_t* words, int first, int end, uint32_t mask, uint32_t n,
                   bool anyMayPass, uint32_t mayPass, uint64_t* valid, uint64_t* pass);

}  // namespace mtrandkernels
