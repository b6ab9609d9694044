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
    if (_filled < kStateSize) {
        // A reseeded state hands out its words as they are filled; the
        // recurrence takes over once all of them were used.
        const int end = _filled + kFillChunk < kStateSize ? _filled + kFillChunk : kStateSize;
        for (int k = _filled; k < end; k += 2) {
            const uint64_t word = splitmix64(_splitmix);
            _state[k] = uint32_t(word);
            _state[k + 1] = uint32_t(word >> 32);
        }
        _Temper(_filled, end);
        _next = _filled;
        _left = end - _filled;
        _filled = end;
        return;
    }
    int i = 0;
    for (; i < kStateSize - kShift; ++i)
        _state[i] = twist(_state[i], _state[i + 1], _state[i + kShift]);
    for (; i < kStateSize - 1; ++i)
        _state[i] = twist(_state[i], _state[i + 1], _state[i + kShift - kStateSize]);
    _state[i] = twist(_state[i], _state[0], _state[kShift - 1]);
    _Temper(0, kStateSize);
    _next = 0;
    _left = kStateSize;
}

void MTRand::_Temper(int first, int end) {
    for (int k = first; k < end; ++k) {
        uint32_t y = _state[k];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        _tempered[k] = y;
    }
}
