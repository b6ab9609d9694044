// Each wide kernel of the generator the processor runs against the plain
// one, on words from fixed seeds: only the host's widest kernel runs in the
// other tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "threads/MTRandKernels.h"

namespace {

using mtrandkernels::Width;

const int kWords = 624;
const int kBlocks = (kWords + 63) / 64;

struct NamedWidth {
    Width width;
    const char* name;
};
const NamedWidth kAvx2 = {Width::kAvx2, "AVX2"};
const NamedWidth kAvx512 = {Width::kAvx512, "AVX-512"};

// All ones up to n's highest set bit, as drawUpTo masks its words.
uint32_t bitWidthMask(uint32_t n) {
    uint32_t mask = 0;
    while (mask < n) mask = mask << 1 | 1u;
    return mask;
}

class WideKernel : public testing::TestWithParam<NamedWidth> {
protected:
    void SetUp() override {
        if (!mtrandkernels::runs(GetParam().width))
            GTEST_SKIP() << "this processor has no " << GetParam().name;
    }
};

class StateRenewal : public WideKernel {};
class PickMarks : public WideKernel {};

std::string widthName(const testing::TestParamInfo<NamedWidth>& info) {
    return info.param.width == Width::kAvx2 ? "Avx2" : "Avx512";
}

TEST_P(StateRenewal, EqualsThePlainKernel) {
    for (uint32_t seed : {1u, 5489u, 0xdeadbeefu}) {
        SCOPED_TRACE(seed);
        std::mt19937 fill(seed);
        std::vector<uint32_t> plain(kWords), wide(kWords);
        for (uint32_t& word : plain) word = fill();
        wide = plain;
        std::vector<uint32_t> plainOut(kWords), wideOut(kWords);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            mtrandkernels::renewState(Width::kPlain, plain.data(), plainOut.data());
            mtrandkernels::renewState(GetParam().width, wide.data(), wideOut.data());
            ASSERT_EQ(plain, wide);
            ASSERT_EQ(plainOut, wideOut);
        }
    }
}

// Ranges that start at a block and end inside one or at the buffer's end,
// bounds of one, a few and all bits, and pass limits at both ends.
TEST_P(PickMarks, EqualThePlainKernel) {
    std::mt19937 fill(97);
    std::vector<uint32_t> words(kWords);
    for (uint32_t& word : words) word = fill();
    // Words at the bounds themselves, where a signed or off-by-one compare differs.
    words[3] = 0;
    words[70] = 0xffffffffu;
    words[71] = 0x80000000u;
    words[72] = 0x7fffffffu;
    const std::pair<int, int> ranges[] = {{0, kWords}, {64, 65}, {128, 200}, {576, kWords}, {0, 63}, {512, 577}};
    const uint32_t bounds[] = {0u, 1u, 6u, 1000u, 0x7fffffffu, 0x80000000u, 0xfffffffeu, 0xffffffffu};
    const uint32_t limits[] = {0u, 0x7fffffffu, 0x80000000u, 0xffffffffu, 123456789u};
    for (const auto& range : ranges)
        for (uint32_t n : bounds)
            for (bool anyMayPass : {false, true})
                for (uint32_t mayPass : limits) {
                    SCOPED_TRACE(testing::Message() << "words " << range.first << ".." << range.second << ", n " << n
                                                    << ", pass " << anyMayPass << " up to " << mayPass);
                    uint64_t plainValid[kBlocks] = {}, plainPass[kBlocks] = {};
                    uint64_t wideValid[kBlocks] = {}, widePass[kBlocks] = {};
                    const uint32_t mask = bitWidthMask(n);
                    mtrandkernels::markPickWords(Width::kPlain, words.data(), range.first, range.second, mask, n,
                                                 anyMayPass, mayPass, plainValid, plainPass);
                    mtrandkernels::markPickWords(GetParam().width, words.data(), range.first, range.second, mask, n,
                                                 anyMayPass, mayPass, wideValid, widePass);
                    for (int block = 0; block < kBlocks; ++block) {
                        ASSERT_EQ(plainValid[block], wideValid[block]) << "block " << block;
                        ASSERT_EQ(plainPass[block], widePass[block]) << "block " << block;
                    }
                }
}

INSTANTIATE_TEST_SUITE_P(Wide, StateRenewal, testing::Values(kAvx2, kAvx512), widthName);
// The marks have no AVX-512 kernel.
INSTANTIATE_TEST_SUITE_P(Wide, PickMarks, testing::Values(kAvx2), widthName);

}  // namespace
