#include "input/Adler32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Standard Adler-32 straight from its definition; the signed-byte variant
// must agree with it whenever no byte reaches 0x80.
uint32_t plainAdler32(uint32_t start, const std::vector<uint8_t>& bytes) {
    uint64_t a = start & 0xFFFF;
    uint64_t b = start >> 16;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return uint32_t((b << 16) | a);
}

TEST(Adler32, KnownValues) {
    const double minusOne = -1.0;
    const uint8_t matrixBytes[] = {0, 1, 1, 0, 1, 0};
    EXPECT_EQ(0x00110004u, adler32(1, matrixBytes, sizeof matrixBytes));
    // Standard Adler-32 would give 0x02A701B0 for these bytes.
    EXPECT_EQ(0xFFFFFFBFu, adler32(1, &minusOne, sizeof minusOne));
    EXPECT_EQ(1u, adler32(12345, nullptr, 7));
    EXPECT_EQ(1u, adler32(1, "", 0));
}

TEST(Adler32, MatchesStandardForBytesBelow0x80) {
    // Lengths around each branch: one byte, short runs, one block of 5552 and beyond.
    for (size_t length : {size_t(1), size_t(2), size_t(15), size_t(16), size_t(5552), size_t(5553), size_t(20000)}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> bytes(length);
        for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t(127 - (i * 7) % 128);
        EXPECT_EQ(plainAdler32(1, bytes), adler32(1, bytes.data(), bytes.size()));
        EXPECT_EQ(plainAdler32(0x12345678 % 65521, bytes), adler32(0x12345678 % 65521, bytes.data(), bytes.size()));
    }
}

TEST(Adler32, ChainedCallsEqualOneCallForNames) {
    const std::string first("YAL001C");
    const std::string second("PAP1");
    std::string joined = first + '\0' + second + '\0';
    uint32_t chained = adler32(adler32(1, first.c_str(), first.size() + 1), second.c_str(), second.size() + 1);
    EXPECT_EQ(adler32(1, joined.data(), joined.size()), chained);
}

}  // namespace
