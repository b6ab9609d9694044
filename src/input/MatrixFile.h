#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The binary work-file form of a matrix, independent of its element type.
//
// Layout, every field an unsigned 32-bit little-endian value:
//   0 magic 0x2E4D5458 ("XTM."), 0 while the file is being written
//   4 flags, bit 0: payload is LZF-compressed
//   8 element size in bytes       12 payload length (non-zero)
//  16 width                       20 height
//  24 adler32 (signed bytes, start 1) of the uncompressed element bytes
//  28 payload: the row-major element bytes or their LZF compression
// and, for a matrix made from a file whose name does not change with its
// content, a trailer that readers not asking for it ignore:
//   tag 0x2E59454B ("KEY."), then a key of the source content (adler32)
class MatrixFile {
public:
    enum class ReadResult {
        kNotOurs,  // missing file or header rejected: nothing was reported
        kDamaged,  // short, unpackable or mismatching: the cause was printed
        kLoaded,
    };

    // Writes width x height elements of elementSize bytes. compress asks for
    // LZF, used only when it shrinks the payload. Returns false, leaving any
    // earlier file of that name in place, when the file cannot be created,
    // the matrix is too large for the format (printed) or a write fails
    // (printed); nothing partial is left behind.
    // sourceKey, when given, goes into the trailer.
    static bool write(const std::string& path, const void* bytes, uint32_t width, uint32_t height,
                      uint32_t elementSize, bool compress, std::optional<uint32_t> sourceKey = std::nullopt);

    // Reads a file of elementSize-byte elements into bytes and sets width
    // and height; they are only touched when kLoaded is returned. sourceKey,
    // when given, receives the trailer's key, or nothing without a trailer.
    static ReadResult read(const std::string& path, uint32_t elementSize, uint32_t& width,
                           uint32_t& height, std::vector<uint8_t>& bytes,
                           std::optional<uint32_t>* sourceKey = nullptr);
};
