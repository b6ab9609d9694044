#pragma once
#include <cstdint>

// Bit `column` of a table row packed 64 columns to a word.
inline uint32_t packedBit(const uint64_t* row, uint32_t column) {
    return uint32_t(row[column / 64] >> (column % 64)) & 1;
}

// The two bits of `column` in a table row packed 32 columns to a word.
inline unsigned packedPair(const uint64_t* row, uint32_t column) {
    return unsigned(row[column / 32] >> (2 * (column % 32))) & 3;
}
