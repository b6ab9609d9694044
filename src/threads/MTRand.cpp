#include "threads/MTRand.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "threads/MTRandKernels.h"
#include "threads/SplitMix64.h"

namespace {

const int kShift = 397;
const uint32_t kTwist = 0x9908b0dfu;
const uint32_t kUpperMask = 0x80000000u;
const uint32_t kLowerMask = 0x7fffffffu;

inline uint32_t twist(uint32_t upper, uint32_t lower, uint32_t shifted) {
    uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return shifted ^ (y >> 1) ^ ((y & 1u) ? kTwist : 0u);
}

uint32_t hashBytes(long value) {
    unsigned char bytes[sizeof value];
    memcpy(bytes, &value, sizeof value);
    uint32_t h = 0;
    for (unsigned char byte : bytes) h = h * 257u + byte;
    return h;
}

const int kStateWords = 624;

// Written once, compiled below for any x86-64, for AVX2 and for AVX-512.
#define TOLVAR_ALWAYS_INLINE inline __attribute__((always_inline))

TOLVAR_ALWAYS_INLINE void twistState(uint32_t* state) {
    int i = 0;
    for (; i < kStateWords - kShift; ++i)
        state[i] = twist(state[i], state[i + 1], state[i + kShift]);
    for (; i < kStateWords - 1; ++i)
        state[i] = twist(state[i], state[i + 1], state[i + kShift - kStateWords]);
    state[i] = twist(state[i], state[0], state[kShift - 1]);
}

TOLVAR_ALWAYS_INLINE void temperWords(const uint32_t* state, uint32_t* tempered, int first, int end) {
    for (int k = first; k < end; ++k) {
        uint32_t y = state[k];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        tempered[k] = y;
    }
}

// Bit k % 64 of valid[k / 64] and pass[k / 64], for the words k in [first,
// end) (first a multiple of 64; bits from end on are 0): whether the word is
// an index drawUpTo(n) keeps, and whether it is at most mayPass.
TOLVAR_ALWAYS_INLINE void markPickWords(const uint32_t* words, int first, int end, uint32_t mask, uint32_t n,
                                        bool anyMayPass, uint32_t mayPass, uint64_t* valid, uint64_t* pass) {
    for (int block = first / 64; block * 64 < end; ++block) {
        const int blockEnd = std::min(block * 64 + 64, end);
        uint64_t validBits = 0, passBits = 0;
        for (int k = blockEnd; k-- > block * 64;) {
            validBits = validBits << 1 | uint64_t((words[k] & mask) <= n);
            passBits = passBits << 1 | uint64_t(anyMayPass & (words[k] <= mayPass));
        }
        valid[block] = validBits;
        pass[block] = passBits;
    }
}

// The colony draws hundreds of thousands of words a round on one thread:
// where the processor has AVX2, the state's renewal and the pick marks run
// eight words a step, and the renewal sixteen with AVX-512. Chosen when first
// asked, not by the loader: an ifunc resolver runs before the sanitizers'
// runtimes are up.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void renewStateWide(uint32_t* state, uint32_t* tempered) {
    twistState(state);
    temperWords(state, tempered, 0, kStateWords);
}

__attribute__((target("avx512f"))) void renewStateWidest(uint32_t* state, uint32_t* tempered) {
    twistState(state);
    temperWords(state, tempered, 0, kStateWords);
}

// markPickWords, eight words a step. The buffer's length is a multiple of
// eight, so a step that reaches past end still reads within it.
__attribute__((target("avx2"))) void markPickWordsWide(const uint32_t* words, int first, int end, uint32_t mask,
                                                       uint32_t n, bool anyMayPass, uint32_t mayPass, uint64_t* valid,
                                                       uint64_t* pass) {
    // Signed comparisons order words as unsigned ones once the top bit flips.
    const __m256i flip = _mm256_set1_epi32(INT32_MIN);
    const __m256i indexMask = _mm256_set1_epi32(int(mask));
    const __m256i highestIndex = _mm256_set1_epi32(int(n ^ 0x80000000u));
    const __m256i highestPass = _mm256_set1_epi32(int(mayPass ^ 0x80000000u));
    for (int block = first / 64; block * 64 < end; ++block) {
        uint64_t invalidBits = 0, failBits = 0;
        for (int step = 0; step < 8 && block * 64 + step * 8 < end; ++step) {
            const __m256i word = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + block * 64 + step * 8));
            const __m256i index = _mm256_xor_si256(_mm256_and_si256(word, indexMask), flip);
            const __m256i invalid = _mm256_cmpgt_epi32(index, highestIndex);
            const __m256i above = _mm256_cmpgt_epi32(_mm256_xor_si256(word, flip), highestPass);
            invalidBits |= uint64_t(uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(invalid)))) << (step * 8);
            failBits |= uint64_t(uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(above)))) << (step * 8);
        }
        const int inBlock = end - block * 64;
        const uint64_t inRange = inBlock >= 64 ? ~uint64_t(0) : (uint64_t(1) << inBlock) - 1;
        valid[block] = ~invalidBits & inRange;
        pass[block] = anyMayPass ? ~failBits & inRange : 0;
    }
}

bool wideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

bool widestVectors() {
    static const bool widest = __builtin_cpu_supports("avx512f");
    return widest;
}
#endif

// The next 624 words of the recurrence, and their tempered outputs, by the
// widest kernel the processor runs.
void renewState(uint32_t* state, uint32_t* tempered) {
    using mtrandkernels::Width;
    static const Width width = mtrandkernels::runs(Width::kAvx512) ? Width::kAvx512
                               : mtrandkernels::runs(Width::kAvx2) ? Width::kAvx2
                                                                   : Width::kPlain;
    mtrandkernels::renewState(width, state, tempered);
}

void markWords(const uint32_t* words, int first, int end, uint32_t mask, uint32_t n, bool anyMayPass,
               uint32_t mayPass, uint64_t* valid, uint64_t* pass) {
    using mtrandkernels::Width;
    static const Width width = mtrandkernels::runs(Width::kAvx2) ? Width::kAvx2 : Width::kPlain;
    mtrandkernels::markPickWords(width, words, first, end, mask, n, anyMayPass, mayPass, valid, pass);
}

// Reading from an index word, drawUpTo keeps a valid one and takes the word
// after it as its pair's second; it passes over an invalid one. Given the
// valid words of a block and whether its first word is already a second
// (carry), the seconds of the block: each run of valid words that starts at an
// index pairs up from its start, and an odd run takes the word after it too.
// carry becomes whether the next block's first word is a second.
uint64_t secondWords(uint64_t valid, uint64_t& carry) {
    const uint64_t even = 0x5555555555555555ull;
    valid &= ~carry;
    const uint64_t runStarts = valid & ~(valid << 1);
    // Adding a run's start bit clears the whole run: what clears is the runs
    // that start on an even bit.
    const uint64_t evenRuns = valid & ~(valid + (runStarts & even));
    const uint64_t indexes = (evenRuns & even) | (valid & ~evenRuns & ~even);
    const uint64_t seconds = indexes << 1 | carry;
    carry = indexes >> 63;
    return seconds;
}

// The position of the count-th set bit of bits (count from 1).
int nthSetBit(uint64_t bits, uint64_t count) {
    while (--count > 0)
        bits &= bits - 1;
    return __builtin_ctzll(bits);
}

}  // namespace

namespace mtrandkernels {

bool runs(Width width) {
#if defined(__x86_64__)
    if (width == Width::kAvx512) return widestVectors();
    if (width == Width::kAvx2) return wideVectors();
#endif
    return width == Width::kPlain;
}

void renewState(Width width, uint32_t* state, uint32_t* tempered) {
#if defined(__x86_64__)
    if (width == Width::kAvx512) return renewStateWidest(state, tempered);
    if (width == Width::kAvx2) return renewStateWide(state, tempered);
#endif
    twistState(state);
    temperWords(state, tempered, 0, kStateWords);
}

void markPickWords(Width width, const uint32_t* words, int first, int end, uint32_t mask, uint32_t n,
                   bool anyMayPass, uint32_t mayPass, uint64_t* valid, uint64_t* pass) {
#if defined(__x86_64__)
    if (width == Width::kAvx2) return markPickWordsWide(words, first, end, mask, n, anyMayPass, mayPass, valid, pass);
#endif
    ::markPickWords(words, first, end, mask, n, anyMayPass, mayPass, valid, pass);
}

}  // namespace mtrandkernels

MTRand::MTRand(uint32_t seed) { _Seed(seed); }

MTRand::MTRand() { _Seed(hash(long(time(nullptr)), long(clock()))); }

uint32_t MTRand::hash(long t, long c) {
    // Only the main thread seeds from the clock, so the counter needs no lock.
    static uint32_t differ = 0;
    uint32_t seed = (hashBytes(t) + differ) ^ hashBytes(c);
    ++differ;
    return seed;
}

int64_t MTRand::unitThreshold(double limit) {
    const int64_t kLastWord = 4294967295;
    if (!(limit >= unitOf(0)))
        return -1;
    if (limit >= unitOf(uint32_t(kLastWord)))
        return kLastWord;
    // The product is within a word or two of the answer; unitOf never
    // decreases as the word grows, so the steps settle on it.
    int64_t word = std::min<int64_t>(int64_t(limit * 4294967295.0), kLastWord - 1);
    while (word > 0 && !(limit >= unitOf(uint32_t(word))))
        --word;
    while (limit >= unitOf(uint32_t(word + 1)))
        ++word;
    return word;
}

bool MTRand::drawUntilWithin(uint32_t n, const int64_t* limits, int64_t highestLimit, uint64_t& failuresLeft,
                             uint32_t& index) {
    const uint32_t mask = bitWidthMask(n);
    uint64_t failures = failuresLeft;
    uint32_t candidate = 0;
    bool found = false;
    while (!found && failures != 0) {
        if (_left < 2) {
            // A pair that straddles a refill goes the ordinary way.
            candidate = drawUpTo(n);
            found = int64_t(drawWord()) <= limits[candidate];
            if (!found)
                --failures;
            continue;
        }
        const int end = _next + _left;
        const int first = _next & ~63;
        if (first < _markedFrom || n != _markedN || highestLimit != _markedLimit) {
            const bool anyMayPass = highestLimit >= 0;
            const uint32_t mayPass = highestLimit >= 4294967295 ? 4294967295u : uint32_t(anyMayPass ? highestLimit : 0);
            markWords(_tempered, first, end, mask, n, anyMayPass, mayPass, _validWords, _passWords);
            _markedFrom = first;
            _markedN = n;
            _markedLimit = highestLimit;
        }
        // Pairs whose second word is above every limit fail in bulk: only
        // seconds that may pass are looked at one by one.
        int next = end;
        uint64_t carry = 0;
        for (int block = first / 64; block * 64 < end && !found && failures != 0; ++block) {
            const int base = block * 64;
            const uint64_t fromNext = _next > base ? ~uint64_t(0) << (_next - base) : ~uint64_t(0);
            const uint64_t lastBlock = end - base < 64 ? (uint64_t(1) << (end - base)) - 1 : ~uint64_t(0);
            const uint64_t blockSeconds = secondWords(_validWords[block] & fromNext, carry) & lastBlock;
            uint64_t seconds = blockSeconds;
            uint64_t mayPass = seconds & _passWords[block];
            while (true) {
                const uint64_t before = mayPass ? seconds & ((mayPass & -mayPass) - 1) : seconds;
                const uint64_t failed = uint64_t(__builtin_popcountll(before));
                if (failed >= failures) {
                    next = base + nthSetBit(before, failures) + 1;
                    failures = 0;
                    break;
                }
                failures -= failed;
                if (!mayPass)
                    break;
                const int second = base + __builtin_ctzll(mayPass);
                candidate = _tempered[second - 1] & mask;
                found = int64_t(_tempered[second]) <= limits[candidate];
                next = second + 1;
                if (found || --failures == 0)
                    break;
                seconds &= ~(before | (mayPass & -mayPass));
                mayPass &= mayPass - 1;
            }
            // The last word is an index whose pair straddles the refill
            // unless it is a second.
            if (!found && failures != 0 && base + 64 >= end)
                next = (blockSeconds >> (end - 1 - base)) & 1 ? end : end - 1;
        }
        _left = end - next;
        _next = next;
    }
    failuresLeft = failures;
    index = candidate;
    return found;
}

void MTRand::_Seed(uint32_t seed) {
    _state[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        _state[i] = 1812433253u * (_state[i - 1] ^ (_state[i - 1] >> 30)) + uint32_t(i);
    _filled = kStateSize;
    _Regenerate();
}

void MTRand::reseed(uint64_t streamKey) {
    _markedFrom = kStateSize;
    _splitmix = streamKey;
    _filled = 0;
    _next = 0;
    _left = 0;
}

void MTRand::_Regenerate() {
    static_assert(kStateSize == kStateWords, "one state size");
    _markedFrom = kStateSize;
    if (_filled < kStateSize) {
        // A reseeded state hands out its words as they are filled; the
        // recurrence takes over once all of them were used.
        const int end = _filled + kFillChunk < kStateSize ? _filled + kFillChunk : kStateSize;
        for (int k = _filled; k < end; k += 2) {
            const uint64_t word = splitmix64(_splitmix);
            _state[k] = uint32_t(word);
            _state[k + 1] = uint32_t(word >> 32);
        }
        temperWords(_state, _tempered, _filled, end);
        _next = _filled;
        _left = end - _filled;
        _filled = end;
        return;
    }
    renewState(_state, _tempered);
    _next = 0;
    _left = kStateSize;
}
