#include "threads/MTRand.h"

#include <algorithm>
#include <cstring>
#include <ctime>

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

// Written once, compiled twice below: for any x86-64 and for AVX2.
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

// events[k] for k in [first, end): whether the word pair at k is more than a
// plain failed pick (see drawUntilWithin).
TOLVAR_ALWAYS_INLINE void markPickEvents(const uint32_t* words, int first, int end, uint32_t mask, uint32_t n,
                                         bool anyMayPass, uint32_t mayPass, uint8_t* events) {
    for (int k = first; k < end; ++k)
        events[k] = uint8_t((words[k] & mask) > n) | uint8_t(anyMayPass & (words[k + 1] <= mayPass));
}

// The colony draws hundreds of thousands of words a round on one thread:
// where the processor has AVX2, the state's renewal and the pick marks run
// eight words a step. Chosen when first asked, not by the loader: an ifunc
// resolver runs before the sanitizers' runtimes are up.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void renewStateWide(uint32_t* state, uint32_t* tempered) {
    twistState(state);
    temperWords(state, tempered, 0, kStateWords);
}

__attribute__((target("avx2"))) void markEventsWide(const uint32_t* words, int first, int end, uint32_t mask,
                                                    uint32_t n, bool anyMayPass, uint32_t mayPass, uint8_t* events) {
    markPickEvents(words, first, end, mask, n, anyMayPass, mayPass, events);
}

bool wideVectors() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif

// The next 624 words of the recurrence, and their tempered outputs.
void renewState(uint32_t* state, uint32_t* tempered) {
#if defined(__x86_64__)
    if (wideVectors())
        return renewStateWide(state, tempered);
#endif
    twistState(state);
    temperWords(state, tempered, 0, kStateWords);
}

void markEvents(const uint32_t* words, int first, int end, uint32_t mask, uint32_t n, bool anyMayPass,
                uint32_t mayPass, uint8_t* events) {
#if defined(__x86_64__)
    if (wideVectors())
        return markEventsWide(words, first, end, mask, n, anyMayPass, mayPass, events);
#endif
    markPickEvents(words, first, end, mask, n, anyMayPass, mayPass, events);
}

// The first marked position at or after `pair` with its parity: the pairs
// in between are plain failures. Eight marks are tested at a time.
int nextPickEvent(const uint8_t* events, int pair) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "mark k of a block is byte k of the word");
    const uint64_t parity = (pair & 1) ? 0xff00ff00ff00ff00ull : 0x00ff00ff00ff00ffull;
    int block = pair & ~7;
    uint64_t marks;
    memcpy(&marks, events + block, 8);
    marks &= parity & (~uint64_t(0) << (8 * (pair & 7)));
    while (!marks) {
        block += 8;
        memcpy(&marks, events + block, 8);
        marks &= parity;
    }
    return block + __builtin_ctzll(marks) / 8;
}

}  // namespace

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
    const bool anyMayPass = highestLimit >= 0;
    const uint32_t mayPass = highestLimit >= 4294967295 ? 4294967295u : uint32_t(anyMayPass ? highestLimit : 0);
    uint64_t failures = failuresLeft;
    uint32_t candidate = 0;
    bool found = false;
    while (!found) {
        if (_left < 2) {
            // A pair that straddles a refill goes the ordinary way.
            candidate = drawUpTo(n);
            found = int64_t(drawWord()) <= limits[candidate];
            if (!found && --failures == 0)
                break;
            continue;
        }
        const int end = _next + _left;
        // From the start of _next's block of eight, which the scan reads whole.
        const int first = _next & ~7;
        if (first < _markedFrom || n != _markedN || highestLimit != _markedLimit) {
            markEvents(_tempered, first, end - 1, mask, n, anyMayPass, mayPass, _events);
            memset(_events + end - 1, 1, 8);
            _markedFrom = first;
            _markedN = n;
            _markedLimit = highestLimit;
        }
        int pair = _next;
        while (true) {
            const int event = nextPickEvent(_events, pair);
            const uint64_t failed = uint64_t(event - pair) / 2;
            if (failed >= failures) {
                pair += int(2 * failures);
                failures = 0;
                break;
            }
            failures -= failed;
            pair = event;
            if (event >= end - 1)
                break;
            candidate = _tempered[event] & mask;
            if (candidate > n) {
                pair = event + 1;
                continue;
            }
            pair = event + 2;
            found = int64_t(_tempered[event + 1]) <= limits[candidate];
            if (found || --failures == 0)
                break;
        }
        _left = end - pair;
        _next = pair;
        if (failures == 0)
            break;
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
