#include "threads/MTRand.h"

#include <cstring>
#include <ctime>

#include "threads/SplitMix64.h"

namespace {

const int kShift = 397;
const uint32_t kTwist = 0x9908b0dfu;
const uint32_t kUpperMask = 0x80000000u;
const uint32_t kLowerMask = 0x7fffffffu;

uint32_t twist(uint32_t upper, uint32_t lower, uint32_t shifted) {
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

// The colony draws hundreds of thousands of words a round on one thread:
// where the processor can, the recurrence and the tempering run eight words
// a step.
#define TOLVAR_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))

const int kStateWords = 624;

TOLVAR_WIDE_VECTORS void twistState(uint32_t* state) {
    int i = 0;
    for (; i < kStateWords - kShift; ++i)
        state[i] = twist(state[i], state[i + 1], state[i + kShift]);
    for (; i < kStateWords - 1; ++i)
        state[i] = twist(state[i], state[i + 1], state[i + kShift - kStateWords]);
    state[i] = twist(state[i], state[0], state[kShift - 1]);
}

TOLVAR_WIDE_VECTORS void temperWords(const uint32_t* state, uint32_t* tempered, int first, int end) {
    for (int k = first; k < end; ++k) {
        uint32_t y = state[k];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        tempered[k] = y;
    }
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
    if (!(limit >= unitOf(0)))
        return -1;
    // unitOf never decreases as the word grows: search for the last word within.
    int64_t within = 0, beyond = int64_t(1) << 32;
    while (beyond - within > 1) {
        const int64_t middle = within + (beyond - within) / 2;
        if (limit >= unitOf(uint32_t(middle)))
            within = middle;
        else
            beyond = middle;
    }
    return within;
}

bool MTRand::drawUntilWithin(uint32_t n, const int64_t* limits, uint64_t& failuresLeft, uint32_t& index) {
    const uint32_t mask = bitWidthMask(n);
    // Locals, so that the loop keeps them in registers.
    uint64_t failures = failuresLeft;
    int next = _next, left = _left;
    uint32_t candidate;
    while (true) {
        if (left < 2) {
            // A pair that straddles a refill goes the ordinary way.
            _next = next;
            _left = left;
            candidate = drawUpTo(n);
            const uint32_t word = drawWord();
            next = _next;
            left = _left;
            if (int64_t(word) <= limits[candidate] || --failures == 0)
                break;
            continue;
        }
        candidate = _tempered[next] & mask;
        if (candidate > n) {
            ++next;
            --left;
            continue;
        }
        const uint32_t word = _tempered[next + 1];
        next += 2;
        left -= 2;
        if (int64_t(word) <= limits[candidate] || --failures == 0)
            break;
    }
    _next = next;
    _left = left;
    failuresLeft = failures;
    index = candidate;
    return failures != 0;
}

void MTRand::_Seed(uint32_t seed) {
    _state[0] = seed;
    for (int i = 1; i < kStateSize; ++i)
        _state[i] = 1812433253u * (_state[i - 1] ^ (_state[i - 1] >> 30)) + uint32_t(i);
    _filled = kStateSize;
    _Regenerate();
}

void MTRand::reseed(uint64_t streamKey) {
    _splitmix = streamKey;
    _filled = 0;
    _next = 0;
    _left = 0;
}

void MTRand::_Regenerate() {
    static_assert(kStateSize == kStateWords, "one state size");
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
    twistState(_state);
    temperWords(_state, _tempered, 0, kStateSize);
    _next = 0;
    _left = kStateSize;
}
