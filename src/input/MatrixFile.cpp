/*
 * Stores a matrix as a work file and loads it again: a header of seven 32-bit fields, the
 * elements, raw or packed with LZF, and an optional trailer with the key of the source. write
 * builds the file in an AtomicFile and puts the magic in last. read checks the header, then the
 * lengths, then the payload and its checksum, and tells a foreign file from a damaged one.
 */
#include "input/MatrixFile.h"

#include <lzf.h>

#include <cstdio>
#include <ostream>

#include "base/AtomicFile.h"
#include "input/Adler32.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "work files store integers and elements in little-endian byte order"
#endif

namespace {

const uint32_t kMagic = 0x2E4D5458;
const uint32_t kFlagCompressed = 1;
const uint32_t kKeyTag = 0x2E59454B;
const long kHeaderBytes = 7 * sizeof(uint32_t);
// One LZF back reference of three bytes stands for at most 264 bytes.
const uint64_t kMaxLzfExpansion = 88;

// The values are positions in the header on disk, so reordering them changes the format, and
// kHeaderBytes has to follow a change in their count.
enum HeaderField { kFieldMagic, kFieldFlags, kFieldElementSize, kFieldPayloadLength, kFieldWidth, kFieldHeight, kFieldChecksum, kFieldCount };

// Writes header, payload and trailer with 0 in the magic field, then the
// magic, so a file cut short anywhere is never accepted.
// REQUIRES: header[kFieldMagic] is 0.
bool writeComplete(std::ostream& out, const uint32_t (&header)[kFieldCount], const void* payload,
                   std::optional<uint32_t> sourceKey) {
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(static_cast<const char*>(payload), header[kFieldPayloadLength]);
    // The trailer is covered by neither the payload length nor the checksum; read looks for it
    // right behind the payload.
    if (sourceKey) {
        const uint32_t trailer[2] = {kKeyTag, *sourceKey};
        out.write(reinterpret_cast<const char*>(trailer), sizeof trailer);
    }
    out.flush();
    out.seekp(0);
    out.write(reinterpret_cast<const char*>(&kMagic), sizeof kMagic);
    // Stream errors persist, so this one test covers the writes, the flush and the seek above.
    return static_cast<bool>(out);
}

// Measures by seeking to the end, then leaves the file at the payload's start, where read goes on.
// A file of 100 bytes gives 72; -1 means that a seek or tell failed.
long bytesAfterHeader(FILE* file) {
    if (fseek(file, 0, SEEK_END) != 0) return -1;
    long size = ftell(file);
    if (size < 0 || fseek(file, kHeaderBytes, SEEK_SET) != 0) return -1;
    return size - kHeaderBytes;
}

}  // namespace

bool MatrixFile::write(const std::string& path, const void* bytes, uint32_t width, uint32_t height,
                       uint32_t elementSize, bool compress, std::optional<uint32_t> sourceKey) {
    uint64_t rawLength = uint64_t(width) * height * elementSize;
    // The header keeps the length in 32 bits. The 64-bit product lets 70000 x 70000 doubles show
    // as 39.2 billion bytes here rather than wrap to a smaller number.
    if (rawLength > UINT32_MAX) {
        printf("ERROR: Matrix::writeToFile(%s) - matrix too large for a work file\n", path.c_str());
        return false;
    }
    uint32_t header[kFieldCount] = {0, 0, elementSize, uint32_t(rawLength), width, height, 0};
    // Taken over the unpacked elements, so that it also tells whether unpacking gave back the same
    // bytes.
    header[kFieldChecksum] = adler32(1, bytes, rawLength);

    const void* payload = bytes;
    std::vector<uint8_t> packed;
    if (compress && rawLength > 0) {
        packed.resize(rawLength);
        // lzf_compress returns 0 when the result does not fit the buffer; the raw elements are
        // then stored and the flag stays clear.
        unsigned packedLength = lzf_compress(bytes, rawLength, packed.data(), rawLength);
        if (packedLength > 0 && packedLength < rawLength) {
            payload = packed.data();
            header[kFieldPayloadLength] = packedLength;
            header[kFieldFlags] = kFlagCompressed;
        }
    }

    // Replaced as a whole, so an earlier good file survives a failed write.
    AtomicFile file;
    if (!file.open(path)) return false;
    if (!writeComplete(file.stream(), header, payload, sourceKey) || !file.commit()) {
        printf("ERROR: Matrix::writeToFile(%s) - failed to write all data\n", path.c_str());
        return false;
    }
    return true;
}

MatrixFile::ReadResult MatrixFile::read(const std::string& path, uint32_t elementSize, uint32_t& width,
                                        uint32_t& height, std::vector<uint8_t>& bytes,
                                        std::optional<uint32_t>* sourceKey) {
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return ReadResult::kNotOurs;
    uint32_t header[kFieldCount];
    // Stays 0 when the header cannot be read whole. The test below looks at it first, so unset
    // header fields are not used.
    uint64_t expectedLength = 0;
    if (fread(header, sizeof header, 1, file) == 1) {
        expectedLength = uint64_t(header[kFieldWidth]) * header[kFieldHeight] * header[kFieldElementSize];
    }
    // A length the writer refuses to produce marks the header as not ours.
    if (expectedLength == 0 || expectedLength > UINT32_MAX || header[kFieldMagic] != kMagic ||
        header[kFieldElementSize] != elementSize || header[kFieldPayloadLength] == 0) {
        fclose(file);
        return ReadResult::kNotOurs;
    }

    uint32_t payloadLength = header[kFieldPayloadLength];
    bool compressed = (header[kFieldFlags] & kFlagCompressed) != 0;
    const char* failure = nullptr;
    // Lengths are checked before anything is allocated, so no header can
    // make us reserve more than the file could hold.
    long available = bytesAfterHeader(file);
    if (available < 0 || payloadLength > uint64_t(available) || (!compressed && payloadLength != expectedLength)) {
        failure = "failed to read enough data";
    } else if (compressed && expectedLength > kMaxLzfExpansion * payloadLength) {
        // Ten packed bytes can give 880 at most, so a header claiming more is refused before the
        // buffers are sized.
        failure = "failed to unpack";
    } else if (!compressed) {
        bytes.resize(expectedLength);
        if (fread(bytes.data(), 1, payloadLength, file) != payloadLength) failure = "failed to read enough data";
    } else {
        std::vector<uint8_t> packed(payloadLength);
        bytes.resize(expectedLength);
        if (fread(packed.data(), 1, payloadLength, file) != payloadLength) {
            failure = "failed to read enough data";
        } else if (lzf_decompress(packed.data(), payloadLength, bytes.data(), expectedLength) != expectedLength) {
            failure = "failed to unpack";
        }
    }
    uint32_t trailer[2];
    // The file stands right behind the payload now. Too few bytes left or another tag means no
    // key, which is not an error.
    const bool keyed = !failure && fread(trailer, sizeof trailer, 1, file) == 1 && trailer[0] == kKeyTag;
    fclose(file);

    bool damaged = failure != nullptr;
    if (damaged) printf("ERROR: Matrix::readFromFile('%s') - %s\n", path.c_str(), failure);
    if (adler32(1, bytes.data(), bytes.size()) != header[kFieldChecksum]) {
        printf("ERROR: Matrix::readFromFile('%s') - checksum mismatch\n", path.c_str());
        damaged = true;
    }
    if (damaged) {
        bytes.clear();
        return ReadResult::kDamaged;
    }
    // Set on success alone, so width and height keep the caller's values after a failure.
    width = header[kFieldWidth];
    height = header[kFieldHeight];
    if (sourceKey) *sourceKey = keyed ? std::optional<uint32_t>(trailer[1]) : std::nullopt;
    return ReadResult::kLoaded;
}
