#pragma once
// The MT19937 Mersenne Twister (32-bit words). Not thread-safe: every worker
// owns one, and a job uses only the generator of the worker that runs it.
#include <cstdint>

class MTRand {
public:
    explicit MTRand(uint32_t seed);
    // Seeds from the clock through hash(); call on the main thread only.
    MTRand();

    // Mixes a wall-clock and a CPU-clock reading into a seed. A process-wide
    // counter makes two seeds taken from the same readings differ.
    static uint32_t hash(long t, long c);

    // Restarts the generator on the stream of a 64-bit key, cheaply: the state
    // is filled from a splitmix64 sequence of the key a few words at a time, as
    // draws need them, and only the 625th draw runs the first regeneration.
    // The same key always gives the same outputs, whatever came before.
    void reseed(uint64_t streamKey);

    uint32_t drawWord() {
        if (_left == 0) _Regenerate();
        --_left;
        return _tempered[_next++];
    }

    // Uniform in 0..n inclusive, by rejection of words masked to n's bit width.
    uint32_t drawUpTo(uint32_t n) {
        const uint32_t mask = bitWidthMask(n);
        uint32_t r;
        do {
            r = drawWord() & mask;
        } while (r > n);
        return r;
    }

    // Uniform in the closed interval [0, 1].
    double drawUnit() { return unitOf(drawWord()); }
    static double unitOf(uint32_t word) { return double(word) * (1.0 / 4294967295.0); }
    // The largest word whose unitOf is at most `limit`, or -1 if there is none
    // (a NaN limit included): `limit >= drawUnit()` holds exactly when the
    // word drawn is at most this.
    static int64_t unitThreshold(double limit);

    // Draws `index = drawUpTo(n)` and then a word, over and over, until the
    // word is at most limits[index] (true, index set) or `failuresLeft`
    // pairs failed (false, failuresLeft 0). The words used are those of the
    // same calls one by one. No limit is above highestLimit: pairs whose
    // second word is above it are passed over in bulk.
    // REQUIRES: failuresLeft > 0.
    bool drawUntilWithin(uint32_t n, const int64_t* limits, int64_t highestLimit, uint64_t& failuresLeft,
                         uint32_t& index);

private:
    static const int kStateSize = 624;

    // All ones up to n's highest set bit.
    static uint32_t bitWidthMask(uint32_t n) {
        uint32_t mask = n | (n >> 1);
        mask |= mask >> 2;
        mask |= mask >> 4;
        mask |= mask >> 8;
        mask |= mask >> 16;
        return mask;
    }

    static const int kFillChunk = 32;

    void _Seed(uint32_t seed);
    // Fills the next chunk of a reseeded state, or regenerates a full one,
    // and tempers the new words into the output buffer in one loop that the
    // compiler vectorises: a draw then only reads a word.
    void _Regenerate();

    uint32_t _state[kStateSize];
    uint32_t _tempered[kStateSize];
    int _next;    // index of the next tempered word to hand out
    int _left;    // state words left before the next regeneration
    int _filled;  // state words holding seeded values; all of them but after reseed
    uint64_t _splitmix = 0;  // reseed's key sequence, while _filled < kStateSize
    // drawUntilWithin's marks of the buffered words from _markedFrom on, a
    // bit a word, for its bounds _markedN and _markedLimit; kept across calls
    // until a refill.
    static const int kMarkBlocks = (kStateSize + 63) / 64;
    uint64_t _validWords[kMarkBlocks];
    uint64_t _passWords[kMarkBlocks];
    int _markedFrom = kStateSize;
    uint32_t _markedN = 0;
    int64_t _markedLimit = 0;
};
