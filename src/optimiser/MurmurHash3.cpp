/*
 * Hashes a byte range into two 64-bit words. Two running halves start from the seed; each 16-byte
 * block feeds one word to each half, and the halves then feed each other, so the order of the
 * steps is part of the result. Up to 15 tail bytes follow, then the length and a last scramble.
 */
#include "optimiser/MurmurHash3.h"

namespace {

const uint64_t kC1 = 0x87c37b91114253d5ULL;
const uint64_t kC2 = 0x4cf5ad432745937fULL;

// r must lie in 1..63: for 0 the right shift would be by 64, which is undefined.
inline uint64_t rotl64(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

inline uint64_t readLittleEndian64(const uint8_t* p) {
    uint64_t word = 0;
    for (int b = 7; b >= 0; --b)
        word = (word << 8) | p[b];
    return word;
}

inline uint64_t fmix64(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

inline uint64_t mixK1(uint64_t k1) { return rotl64(k1 * kC1, 31) * kC2; }
inline uint64_t mixK2(uint64_t k2) { return rotl64(k2 * kC2, 33) * kC1; }

}  // namespace

void MurmurHash3_x64_128(const void* key, size_t len, uint32_t seed, uint64_t out[2]) {
    const uint8_t* data = static_cast<const uint8_t*>(key);
    const size_t blockCount = len / 16;
    uint64_t h1 = seed;
    uint64_t h2 = seed;

    for (size_t i = 0; i < blockCount; ++i) {
        const uint8_t* block = data + i * 16;
        h1 ^= mixK1(readLittleEndian64(block));
        h1 = rotl64(h1, 27) + h2;
        h1 = h1 * 5 + 0x52dce729;
        h2 ^= mixK2(readLittleEndian64(block + 8));
        h2 = rotl64(h2, 31) + h1;
        h2 = h2 * 5 + 0x38495ab5;
    }

    // The tail bytes fill k1 from its low byte up, then k2; each half is
    // mixed in only when it received a byte.
    const uint8_t* tail = data + blockCount * 16;
    const size_t tailLength = len & 15;
    uint64_t k1 = 0;
    uint64_t k2 = 0;
    // With 11 tail bytes b runs 11, 10, 9 and shifts by 16, 8 and 0; bytes 1 to 8 are left for k1.
    for (size_t b = tailLength; b > 8; --b)
        k2 ^= uint64_t(tail[b - 1]) << (8 * (b - 9));
    if (tailLength > 8)
        h2 ^= mixK2(k2);
    for (size_t b = tailLength < 8 ? tailLength : 8; b > 0; --b)
        k1 ^= uint64_t(tail[b - 1]) << (8 * (b - 1));
    if (tailLength > 0)
        h1 ^= mixK1(k1);

    // A tail of zero bytes mixes in nothing, as mixK1(0) is 0; only the length tells one zero byte
    // from two.
    h1 ^= len;
    h2 ^= len;
    h1 += h2;
    h2 += h1;
    h1 = fmix64(h1);
    h2 = fmix64(h2);
    h1 += h2;
    h2 += h1;
    out[0] = h1;
    out[1] = h2;
}
