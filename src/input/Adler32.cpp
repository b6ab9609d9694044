#include "input/Adler32.h"

#include <fstream>
#include <vector>

namespace {

const uint32_t kModulus = 65521;
// Largest n such that 255 n (n + 1) / 2 + (n + 1)(kModulus - 1) fits 32 bits.
const size_t kBlockLength = 5552;

}  // namespace

uint32_t adler32(uint32_t start, const void* bytes, size_t length) {
    if (bytes == nullptr) return 1;
    // Bytes are signed on purpose: existing work files and names carry this
    // variant, so a byte of 0x80 or more subtracts from A (modulo 2^32).
    const int8_t* in = static_cast<const int8_t*>(bytes);
    uint32_t a = start & 0xFFFF;
    uint64_t b = start >> 16;

    if (length == 1) {
        a += uint32_t(int32_t(in[0]));
        if (a >= kModulus) a -= kModulus;
        b += a;
        if (b >= kModulus) b -= kModulus;
        return uint32_t((b << 16) | a);
    }
    if (length < 16) {
        for (size_t i = 0; i < length; ++i) {
            a += uint32_t(int32_t(in[i]));
            b += a;
        }
        if (a >= kModulus) a -= kModulus;
        b %= kModulus;
        return uint32_t((b << 16) | a);
    }
    while (length > 0) {
        size_t block = length < kBlockLength ? length : kBlockLength;
        length -= block;
        for (size_t i = 0; i < block; ++i) {
            a += uint32_t(int32_t(in[i]));
            b += a;
        }
        in += block;
        a %= kModulus;
        b %= kModulus;
    }
    return uint32_t((b << 16) | a);
}

bool adler32File(const std::string& path, uint32_t& checksum) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<char> piece(1 << 16);
    uint32_t result = checksum;
    while (in.read(piece.data(), std::streamsize(piece.size())) || in.gcount() > 0)
        result = adler32(result, piece.data(), size_t(in.gcount()));
    if (in.bad()) return false;
    checksum = result;
    return true;
}
