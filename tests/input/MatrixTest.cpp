/*
 * Exercises the binary work file of Matrix by writing matrices, reading them back and damaging the
 * bytes in between. Reading has three outcomes: success, a silent refusal of a foreign file that
 * leaves the matrix as it was, and a reported damage that empties it. Most damaged inputs are made
 * from a real file by patching header fields or payload bytes. The last tests cover writing: a
 * matrix too large for the format, and a write that fails halfway.
 */
#include "input/Matrix.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <string>

#include "support/DirectoryListing.h"
#include "support/TestSupport.h"

using testsupport::ScopedTempDir;
using testsupport::fileExists;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Seven fields of 4 bytes each; the payload starts right behind them.
const size_t kHeaderBytes = 28;

// Copies the bytes out, as a string's data need not be aligned for a uint32_t. The index counts
// fields, not bytes: index 3 reads bytes 12 to 15, the payload length.
uint32_t headerField(const std::string& file, unsigned index) {
    uint32_t value;
    memcpy(&value, file.data() + 4 * index, 4);
    return value;
}

void setHeaderField(std::string& file, unsigned index, uint32_t value) { memcpy(&file[4 * index], &value, 4); }

// 5000 bytes with only 50 ones, at x = y, and zeros elsewhere, so LZF is sure to shrink them.
Matrix<uint8_t> compressibleBytes() {
    Matrix<uint8_t> matrix;
    matrix.reset(100, 50);
    for (uint32_t y = 0; y < 50; ++y) matrix(y % 100, y) = 1;
    return matrix;
}

Matrix<double> mixedDoubles(uint32_t width, uint32_t height) {
    Matrix<double> matrix;
    matrix.reset(width, height);
    // Mixes negative fractions with small whole numbers, so that sign, exponent and mantissa bytes
    // all vary: the data starts -1, 1, 2, -0.25, 4, 0.
    for (size_t i = 0; i < matrix.data.size(); ++i) matrix.data[i] = (i % 3 == 0) ? -1.0 / double(i + 1) : double(i % 5);
    return matrix;
}

// The key of the source goes after the payload, where readers that do not
// ask for it never look.
TEST(MatrixFile, ASourceKeyTrailsThePayload) {
    ScopedTempDir dir;
    for (bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        Matrix<double> matrix = mixedDoubles(4, 3);
        ASSERT_TRUE(matrix.writeToFile("plain.bin", compress));
        ASSERT_TRUE(matrix.writeToFile("keyed.bin", compress, 0x12345678u));
        std::string keyed = readFile("keyed.bin");
        // The trailer is 8 bytes: a 4-byte tag, then the key with its lowest byte first.
        // Everything before it must equal the file written without a key.
        EXPECT_EQ(readFile("plain.bin") + std::string("KEY.\x78\x56\x34\x12", 8), keyed);

        Matrix<double> back;
        std::optional<uint32_t> key;
        // Without a key argument the trailer is ignored and the file still loads.
        ASSERT_TRUE(back.readFromFile("keyed.bin"));
        EXPECT_EQ(matrix.data, back.data);
        ASSERT_TRUE(back.readFromFile("keyed.bin", &key));
        EXPECT_EQ(0x12345678u, key);
        // key still holds the value of the previous read here, so the reader has to clear it when
        // a file has none.
        ASSERT_TRUE(back.readFromFile("plain.bin", &key));
        EXPECT_FALSE(key.has_value());
        keyed[keyed.size() - 8] = 'X';  // a damaged tag is no key
        writeFile("keyed.bin", keyed);
        // Damage in the trailer costs only the key; the matrix itself still loads.
        ASSERT_TRUE(back.readFromFile("keyed.bin", &key));
        EXPECT_FALSE(key.has_value());
    }
}

TEST(MatrixFile, WritesTheDocumentedLayout) {
    ScopedTempDir dir;
    Matrix<uint8_t> matrix;
    matrix.reset(3, 2);
    matrix.data = {0, 1, 1, 0, 1, 0};
    ASSERT_TRUE(matrix.writeToFile("m.bin", true));
    // LZF cannot shrink six bytes, so they are stored raw with flag bit 0 clear.
    const char expected[] =
        "\x58\x54\x4D\x2E" "\0\0\0\0" "\1\0\0\0" "\6\0\0\0" "\3\0\0\0" "\2\0\0\0" "\x04\x00\x11\x00"
        "\0\1\1\0\1\0";
    // The explicit length keeps the zero bytes inside the literal, and the - 1 drops its closing
    // NUL: 28 header bytes plus 6 elements make 34.
    EXPECT_EQ(std::string(expected, sizeof expected - 1), readFile("m.bin"));
}

TEST(MatrixFile, RoundTrips) {
    ScopedTempDir dir;
    Matrix<uint8_t> bytes = compressibleBytes();
    Matrix<double> doubles = mixedDoubles(40, 30);
    Matrix<double> single = mixedDoubles(1, 1);
    struct Case {
        const char* name;
        bool compress;
        uint32_t expectedFlags;
    };
    for (const Case& row : {Case{"packed", true, 1}, Case{"raw", false, 0}}) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(bytes.writeToFile("bytes.bin", row.compress));
        ASSERT_TRUE(doubles.writeToFile("doubles.bin", row.compress));
        // Bit 0 of field 1 says that the payload is packed. Checking it shows that the packed row
        // really went through LZF and did not fall back to raw storage.
        EXPECT_EQ(row.expectedFlags, headerField(readFile("bytes.bin"), 1));
        EXPECT_EQ(row.expectedFlags, headerField(readFile("doubles.bin"), 1));

        Matrix<uint8_t> bytesBack;
        Matrix<double> doublesBack;
        ASSERT_TRUE(bytesBack.readFromFile("bytes.bin"));
        ASSERT_TRUE(doublesBack.readFromFile("doubles.bin"));
        EXPECT_EQ(bytes.data, bytesBack.data);
        EXPECT_EQ(100u, bytesBack.width);
        EXPECT_EQ(50u, bytesBack.height);
        EXPECT_EQ(doubles.data, doublesBack.data);
        EXPECT_EQ(40u, doublesBack.width);
        EXPECT_EQ(30u, doublesBack.height);
    }
    // All zeros pack close to LZF's best ratio and must still be accepted.
    Matrix<uint8_t> zeros;
    zeros.reset(1000, 1000);
    ASSERT_TRUE(zeros.writeToFile("zeros.bin", true));
    // 1000000 / 80 = 12500, so the packed payload must stay below 12500 bytes. This makes sure
    // that the read below really meets a ratio above 80 to 1.
    EXPECT_GT(zeros.data.size() / 80, headerField(readFile("zeros.bin"), 3));
    Matrix<uint8_t> zerosBack;
    ASSERT_TRUE(zerosBack.readFromFile("zeros.bin"));
    EXPECT_EQ(zeros.data, zerosBack.data);

    // Compression that does not shrink stores the raw element bytes.
    ASSERT_TRUE(single.writeToFile("single.bin", true));
    std::string file = readFile("single.bin");
    EXPECT_EQ(0u, headerField(file, 1));
    EXPECT_EQ(0xFFFFFFBFu, headerField(file, 6));
    // One double stored raw: 28 + 8 = 36 bytes.
    EXPECT_EQ(kHeaderBytes + 8, file.size());
}

TEST(MatrixFile, RejectsForeignFilesSilentlyAndKeepsTheMatrix) {
    ScopedTempDir dir;
    ASSERT_TRUE(mixedDoubles(4, 3).writeToFile("doubles.bin", true));
    ASSERT_TRUE(compressibleBytes().writeToFile("bytes.bin", true));
    std::string interrupted = readFile("bytes.bin");
    // A zeroed first field makes the file unrecognisable, although everything behind it is intact.
    setHeaderField(interrupted, 0, 0);
    writeFile("interrupted.bin", interrupted);
    std::string emptyPayload = readFile("bytes.bin");
    setHeaderField(emptyPayload, 3, 0);
    writeFile("empty-payload.bin", emptyPayload);
    // 20 bytes end inside the 28-byte header.
    writeFile("short-header.bin", readFile("bytes.bin").substr(0, 20));

    for (const char* path : {"missing.bin", "doubles.bin", "interrupted.bin", "empty-payload.bin", "short-header.bin"}) {
        SCOPED_TRACE(path);
        Matrix<uint8_t> matrix;
        // The fill value 7 is a marker: finding four of them afterwards shows that the refused
        // read did not touch the matrix.
        matrix.reset(2, 2, 7);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(matrix.readFromFile(path));
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        EXPECT_EQ(2u, matrix.width);
        EXPECT_EQ(std::vector<uint8_t>(4, 7), matrix.data);
    }
    // The element type is checked both ways: doubles are refused as bytes above, bytes as doubles
    // here.
    Matrix<double> doubles;
    EXPECT_FALSE(doubles.readFromFile("bytes.bin"));
}

TEST(MatrixFile, ReportsDamageAndEmptiesTheMatrix) {
    ScopedTempDir dir;
    ASSERT_TRUE(compressibleBytes().writeToFile("packed.bin", true));
    ASSERT_TRUE(compressibleBytes().writeToFile("raw.bin", false));
    std::string packed = readFile("packed.bin");
    std::string raw = readFile("raw.bin");

    std::string flippedRaw = raw;
    // Changes one bit and no length, so only the checksum can notice it.
    flippedRaw[kHeaderBytes + 10] ^= 0x01;
    std::string truncated = raw.substr(0, raw.size() - 1);
    std::string overlong = raw + "extra";
    // The length field is raised to 5005 to cover the extra bytes. Left at 5000 they would just be
    // a trailer, which a read without a key ignores.
    setHeaderField(overlong, 3, uint32_t(overlong.size() - kHeaderBytes));
    std::string wrongSize = raw;
    // Field 4 is the width. 200 x 50 asks for 10000 elements while the payload has 5000.
    setHeaderField(wrongSize, 4, 200);

    // A payload of the wrong size yields both messages in this order, since the checksum is still
    // compared after the short read.
    const std::string read = "ERROR: Matrix::readFromFile('f.bin') - failed to read enough data\n";
    const std::string mismatch = "ERROR: Matrix::readFromFile('f.bin') - checksum mismatch\n";
    struct Case {
        const char* name;
        std::string content;
        std::string output;
    };
    for (const Case& row : {Case{"flipped raw byte", flippedRaw, mismatch}, Case{"truncated", truncated, read + mismatch},
                            Case{"payload longer than the matrix", overlong, read + mismatch},
                            Case{"payload shorter than the matrix", wrongSize, read + mismatch}}) {
        SCOPED_TRACE(row.name);
        writeFile("f.bin", row.content);
        Matrix<uint8_t> matrix;
        matrix.reset(2, 2, 7);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(matrix.readFromFile("f.bin"));
        EXPECT_EQ(row.output, testing::internal::GetCapturedStdout());
        // Unlike a foreign file, a damaged one clears the earlier 2 x 2 content, so a caller
        // cannot go on with half-read data.
        EXPECT_EQ(0u, matrix.width);
        EXPECT_EQ(0u, matrix.height);
        EXPECT_TRUE(matrix.data.empty());
    }

    // A flipped byte in packed data either breaks the unpacking or the checksum.
    for (size_t offset = kHeaderBytes; offset < packed.size(); ++offset) {
        SCOPED_TRACE(offset);
        std::string flipped = packed;
        // One flipped bit in every payload byte in turn. Which of the two checks catches it
        // depends on whether the byte still unpacks.
        flipped[offset] ^= 0x40;
        writeFile("f.bin", flipped);
        Matrix<uint8_t> matrix;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(matrix.readFromFile("f.bin"));
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(output.find("failed to unpack") != std::string::npos || output.find("checksum mismatch") != std::string::npos)
            << output;
        EXPECT_TRUE(matrix.data.empty());
    }
}

TEST(MatrixFile, RefusesMatricesTooLargeForTheLengthField) {
    ScopedTempDir dir;
    // The size check comes before the elements are touched, so none are needed.
    Matrix<uint8_t> matrix;
    // 65536 x 65536 is 2^32, one more than a 32-bit length can hold; computed in 32 bits it would
    // come out as 0 and seem to fit. Setting the fields directly avoids allocating 4 GiB.
    matrix.width = 65536;
    matrix.height = 65536;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(matrix.writeToFile("big.bin", true));
    EXPECT_EQ("ERROR: Matrix::writeToFile(big.bin) - matrix too large for a work file\n",
              testing::internal::GetCapturedStdout());
    EXPECT_FALSE(fileExists("big.bin"));
}

// Limits the size of files this process may write, for one scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write fail with an error the code under test can handle.
        _savedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        // Only the soft limit is lowered. An unprivileged process could not raise the hard limit
        // again, and the destructor has to.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes first, so that the signal is still ignored for as long as the low limit
        // applies.
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _savedHandler);
    }

private:
    rlimit _saved;
    sighandler_t _savedHandler;
};

TEST(MatrixFile, FailedWriteLeavesTheEarlierFileAndNoPartialOne) {
    ScopedTempDir dir;
    Matrix<uint8_t> small;
    small.reset(2, 2, 1);
    ASSERT_TRUE(small.writeToFile("m.bin", false));
    std::string before = readFile("m.bin");

    Matrix<double> large = mixedDoubles(50, 50);
    testing::internal::CaptureStdout();
    {
        // The file would need 28 + 50 x 50 x 8 = 20028 bytes, so writing breaks off after it has
        // begun. The inner block lifts the limit before the test reads files again.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(large.writeToFile("m.bin", false));
    }
    EXPECT_EQ("ERROR: Matrix::writeToFile(m.bin) - failed to write all data\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(before, readFile("m.bin"));
    // An exact listing also catches a partial file left under another name.
    EXPECT_EQ(std::vector<std::string>({"m.bin"}), directoryEntries(dir.path()));
}

}  // namespace
