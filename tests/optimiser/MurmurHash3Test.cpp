/*
 * Checks MurmurHash3_x64_128 in two ways: against fixed digests, and against plainMurmur, a slow
 * second implementation that shares no code with it. The fixed values catch a mistake that both
 * implementations might share, while the comparison covers block and tail lengths under several
 * seeds. Each test passes its seed explicitly and reads the digest as two 64-bit halves.
 */
#include "optimiser/MurmurHash3.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A second derivation of the published algorithm: the message is cut into
// zero-padded 16-byte chunks and each half word is assembled byte by byte.
void plainMurmur(const std::vector<uint8_t>& message, uint32_t seed, uint64_t out[2]) {
    const uint64_t c1 = 0x87c37b91114253d5ULL, c2 = 0x4cf5ad432745937fULL;
    // r must stay within 1 to 63, since a shift by 64 is undefined; the calls use 27, 31 and 33.
    auto rotl = [](uint64_t x, int r) { return (x << r) | (x >> (64 - r)); };
    auto fmix = [](uint64_t k) {
        k ^= k >> 33;
        k *= 0xff51afd7ed558ccdULL;
        k ^= k >> 33;
        k *= 0xc4ceb9fe1a85ec53ULL;
        return k ^ (k >> 33);
    };
    uint64_t h1 = seed, h2 = seed;
    const size_t len = message.size();
    for (size_t start = 0; start < len; start += 16) {
        uint64_t k[2] = {0, 0};
        for (size_t b = 0; b < 16 && start + b < len; ++b)
            k[b / 8] |= uint64_t(message[start + b]) << (8 * (b % 8));
        const size_t chunk = len - start < 16 ? len - start : 16;
        if (chunk == 16) {
            // The order matters: h1 takes in the old h2, then h2 takes in the h1 just updated.
            h1 ^= rotl(k[0] * c1, 31) * c2;
            h1 = (rotl(h1, 27) + h2) * 5 + 0x52dce729;
            h2 ^= rotl(k[1] * c2, 33) * c1;
            h2 = (rotl(h2, 31) + h1) * 5 + 0x38495ab5;
        } else {
            // With 8 bytes or fewer k[1] is zero and the xor would change nothing, so the test
            // only mirrors the tail's two halves.
            if (chunk > 8)
                h2 ^= rotl(k[1] * c2, 33) * c1;
            h1 ^= rotl(k[0] * c1, 31) * c2;
        }
    }
    h1 ^= len;
    h2 ^= len;
    h1 += h2;
    h2 += h1;
    h1 = fmix(h1);
    h2 = fmix(h2);
    h1 += h2;
    h2 += h1;
    out[0] = h1;
    out[1] = h2;
}

TEST(MurmurHash3Test, EmptyInputGivesTwoZeroHalves) {
    // Starting from 1 makes an output that is never written fail. With seed 0 and length 0 every
    // finishing step maps zero to zero.
    uint64_t out[2] = {1, 1};
    MurmurHash3_x64_128("", 0, 0, out);
    EXPECT_EQ(0u, out[0]);
    EXPECT_EQ(0u, out[1]);
}

TEST(MurmurHash3Test, KnownDigestOfText) {
    uint64_t out[2];
    MurmurHash3_x64_128("hello", 5, 0, out);
    EXPECT_EQ(0xcbd8a7b341bd9b02ULL, out[0]);
    EXPECT_EQ(0x5b1e906a48ae1d19ULL, out[1]);
}

// The algorithm's published self-test: hash the prefixes 0..255 of the bytes
// 0, 1, 2, ... with seed 256 - length, hash the concatenated digests with seed
// 0, and read the first four bytes as a little-endian word.
TEST(MurmurHash3Test, PublishedVerificationValue) {
    uint8_t key[256];
    std::vector<uint8_t> digests(256 * 16);
    for (unsigned i = 0; i < 256; ++i) {
        key[i] = uint8_t(i);
        uint64_t out[2];
        // Round i hashes key[0] to key[i - 1], so the byte just stored is first used in the next
        // round, and round 0 hashes nothing with seed 256.
        MurmurHash3_x64_128(key, i, 256 - i, out);
        for (unsigned b = 0; b < 8; ++b) {
            digests[i * 16 + b] = uint8_t(out[0] >> (8 * b));
            digests[i * 16 + 8 + b] = uint8_t(out[1] >> (8 * b));
        }
    }
    uint64_t final[2];
    MurmurHash3_x64_128(digests.data(), digests.size(), 0, final);
    EXPECT_EQ(0x6384BA69u, uint32_t(final[0]));
}

TEST(MurmurHash3Test, MatchesPlainDerivationForEveryTailLength) {
    std::vector<uint8_t> message;
    // Lengths 0 to 70 cover zero to four whole blocks and each tail of 0 to 15 bytes; 70 is four
    // blocks and 6 bytes.
    for (unsigned length = 0; length <= 70; ++length) {
        SCOPED_TRACE(length);
        for (uint32_t seed : {0u, 1u, 0xdeadbeefu}) {
            uint64_t fast[2], plain[2];
            MurmurHash3_x64_128(message.data(), message.size(), seed, fast);
            plainMurmur(message, seed, plain);
            EXPECT_EQ(plain[0], fast[0]);
            EXPECT_EQ(plain[1], fast[1]);
        }
        message.push_back(uint8_t(length * 37 + 11));
    }
}

}  // namespace
