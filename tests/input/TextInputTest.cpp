/*
 * Checks how the ProteinHolder readers treat the file itself, whatever its format: NUL bytes,
 * directories, missing files, gzip data and damaged gzip data. Tables pair a reader's name with a
 * call to it, and each call gets a new holder, so leftovers of one reader cannot hide a failure of
 * the next. Both output streams are captured, since the wording and the stream are part of what is
 * checked. The last test runs the whole program to see a refusal arrive as an exit code.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <utility>

#include "InputFixture.h"
#include "base/TextInput.h"

using testsupport::readFile;
using testsupport::writeFile;
using testsupport::writeGzipFile;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TextInput : public InputFixture {};

TEST_F(TextInput, EveryReaderRefusesAFileHoldingANulByteAndADirectory) {
    struct Case {
        const char* reader;
        // Wrapping the calls hides that the readers take different arguments, such as a group, a
        // work file option or neither.
        std::function<bool(ProteinHolder&)> read;
    };
    const Case cases[] = {
        {"ReadNetwork", [](ProteinHolder& holder) { return holder.ReadNetwork("f.bin"); }},
        {"ReadNetworkSIF", [](ProteinHolder& holder) { return holder.ReadNetworkSIF("f.bin", 0); }},
        {"ReadGraphletSigs", [](ProteinHolder& holder) { return holder.ReadGraphletSigs("f.bin", 0); }},
        {"ReadBLASTMatrix",
         [](ProteinHolder& holder) { return holder.ReadBLASTMatrix("f.bin", ProteinHolder::WorkFile::kUnused); }},
        {"ReadEdgeList", [](ProteinHolder& holder) { return holder.ReadNetworkEdgeList("f.bin", 0); }},
        {"ReadLEDA", [](ProteinHolder& holder) { return holder.ReadNetworkLEDA("f.bin", 0); }},
    };
    // Looks like text up to the NUL byte on its third line.
    writeFile("text.bin", std::string("1 1\nG0 A u B\n1 A 2 B\0 1.0\n", 27));
    ASSERT_EQ(0, mkdir("directory.bin", 0755));
    const std::pair<const char*, const char*> inputs[] = {
        {"text.bin", ": f.bin:3: holds a NUL byte: not a text file, not read\n"},
        {"directory.bin", ": f.bin: is a directory, not read\n"},
    };
    for (const auto& input : inputs) {
        // The link lets both inputs be read under one name, so the calls in the table and the file
        // name in the messages stay the same.
        ASSERT_EQ(0, symlink(input.first, "f.bin"));
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.reader) + " on " + input.first);
            ProteinHolder holder(settings);
            // ReadNetwork takes no group argument: the lines of its file name their group, so the
            // holder must know the names first.
            holder.SetGroupNames("G0", "G1");
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            EXPECT_FALSE(row.read(holder));
            EXPECT_EQ(row.reader + std::string(input.second), testing::internal::GetCapturedStderr());
            EXPECT_EQ("", testing::internal::GetCapturedStdout());
            // The NUL byte comes only on the third line, yet nothing of the two lines before it
            // may have been stored.
            EXPECT_TRUE(holder.nodesByName[0].empty());
            EXPECT_TRUE(holder.protos[0].empty());
        }
        // symlink fails if the name exists, so the link has to go before the next input.
        ASSERT_EQ(0, unlink("f.bin"));
    }
}

TEST_F(TextInput, EachReaderNamesAMissingFileInItsOwnWordsOnItsOwnStream) {
    struct Case {
        const char* reader;
        std::function<bool(ProteinHolder&)> read;
        // Two of the readers report a missing file on standard error, the other four on standard
        // output.
        bool onStderr;
    };
    const Case cases[] = {
        {"ReadNetwork", [](ProteinHolder& holder) { return holder.ReadNetwork("none"); }, false},
        {"ReadNetworkSIF", [](ProteinHolder& holder) { return holder.ReadNetworkSIF("none", 0); }, false},
        {"ReadGraphletSigs", [](ProteinHolder& holder) { return holder.ReadGraphletSigs("none", 0); }, false},
        {"ReadBLASTMatrix",
         [](ProteinHolder& holder) { return holder.ReadBLASTMatrix("none", ProteinHolder::WorkFile::kUnused); }, false},
        {"ReadEdgeList", [](ProteinHolder& holder) { return holder.ReadNetworkEdgeList("none", 0); }, true},
        {"ReadLEDA", [](ProteinHolder& holder) { return holder.ReadNetworkLEDA("none", 0); }, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.reader);
        ProteinHolder holder(settings);
        holder.SetGroupNames("G0", "G1");
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(row.read(holder));
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string output = testing::internal::GetCapturedStdout();
        const std::string line = row.reader + std::string(" ERROR: File not found: none\n");
        // The stream not in use must stay empty, so a message sent to both would fail as well.
        EXPECT_EQ(row.onStderr ? line : "", errors);
        EXPECT_EQ(row.onStderr ? "" : line, output);
    }
}

TEST_F(TextInput, EveryReaderReadsAGzipFileAsItsTextWhateverItsName) {
    struct Case {
        const char* reader;
        std::function<bool(ProteinHolder&)> read;
        std::string text;
    };
    const Case cases[] = {
        {"ReadNetwork", [](ProteinHolder& holder) { return holder.ReadNetwork("f"); },
         "group a b\nG0 A B\nG1 C D\nG0 A A\n"},
        {"ReadNetworkSIF", [](ProteinHolder& holder) { return holder.ReadNetworkSIF("f", 0); }, "A u B\nB pp C\n"},
        {"ReadEdgeList", [](ProteinHolder& holder) { return holder.ReadNetworkEdgeList("f", 0); },
         "\xEF\xBB\xBF# a b\nA B\nC\nB C 0.5\n"},
        {"ReadLEDA", [](ProteinHolder& holder) { return holder.ReadNetworkLEDA("f", 1); },
         "LEDA.GRAPH\nstring\nshort\n-2\n2\n|{A}|\n|{B}|\n1\n1 2 0 |{}|\n"},
        {"ReadBLASTMatrix",
         [](ProteinHolder& holder) { return holder.ReadBLASTMatrix("f", ProteinHolder::WorkFile::kUnused); },
         "1 2\n1 A 2 C 2 D\n0.5 1e-9\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.reader);
        // Indexed by the gzip flag: 0 holds the result for the plain text, 1 that for the
        // compressed file.
        std::string outputs[2];
        std::string edgesRead[2];
        // The order matters: the gzip file is written last under the same name and is the one
        // still there for the check of its first byte after the loop.
        for (bool gzip : {false, true}) {
            if (gzip)
                writeGzipFile("f", row.text);
            else
                writeFile("f", row.text);
            ProteinHolder holder(settings);
            holder.SetGroupNames("G0", "G1");
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            EXPECT_TRUE(row.read(holder));
            outputs[gzip] = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
            // The matrix size is included because the BLAST reader adds no links; its 1 by 2
            // matrix shows up as 2.
            edgesRead[gzip] = describeEdges(holder, 0) + " | " + describeEdges(holder, 1) + " | " +
                              std::to_string(holder.blastMatrix.height * holder.blastMatrix.width);
        }
        // 0x1f is the first byte of a gzip file. This proves that the second round did read
        // compressed data, though the name has no gzip ending.
        ASSERT_EQ('\x1f', readFile("f")[0]);
        EXPECT_EQ(outputs[0], outputs[1]);
        EXPECT_EQ(edgesRead[0], edgesRead[1]);
        // This is the description of an empty holder: no edges in either group and no matrix
        // cells. Without this check, two equal but empty results would pass.
        EXPECT_NE(" |  | 0", edgesRead[1]);
    }
}

TEST_F(TextInput, DamagedGzipDataIsRefusedWithZlibsReason) {
    std::string text;
    for (int line = 0; line < 2000; ++line) text += "A" + std::to_string(line) + " B" + std::to_string(line % 7) + "\n";
    writeGzipFile("whole.gz", text);
    const std::string whole = readFile("whole.gz");
    std::string badCheck = whole;
    // The trailer is the last 8 bytes: 4 of checksum, then 4 of length. The sixth byte from the
    // end is therefore in the checksum, and one flipped bit is enough for a mismatch while the
    // compressed data stays intact.
    badCheck[badCheck.size() - 6] ^= 1;  // the CRC-32 of the trailer
    std::string badData = whole;
    badData[whole.size() / 2] ^= 0x55;
    // The first cut falls in the middle of the file, the second just after the 10 bytes of the
    // fixed gzip header. Both must count as damage, not as a shorter file.
    const std::pair<std::string, const char*> cases[] = {
        {whole.substr(0, whole.size() / 2), "unexpected end of file"},
        {whole.substr(0, 12), "unexpected end of file"},
        {badCheck, "incorrect data check"},
        {badData, nullptr},  // zlib's reason depends on where the damage falls
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.second ? row.second : "damaged data");
        writeFile("f.gz", row.first);
        ProteinHolder holder(settings);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // A wrong checksum shows only after all the data has been unpacked, yet the holder must
        // still be empty afterwards. A reader that stored lines while unpacking would fail here.
        EXPECT_FALSE(holder.ReadNetworkEdgeList("f.gz", 0));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ("", testing::internal::GetCapturedStdout());
        const std::string start = "ReadEdgeList: f.gz: cannot be read: ";
        EXPECT_EQ(start, errors.substr(0, start.size()));
        // The start of the message is checked for each case, the full text only where the reason
        // is known in advance.
        if (row.second) {
            EXPECT_EQ(start + row.second + "\n", errors);
        }
        EXPECT_TRUE(holder.nodesByName[0].empty());
    }
}

TEST_F(TextInput, ANulByteFailsTheOptionWithExitCode2) {
    struct Case {
        const char* option;
        const char* reader;
    };
    const Case cases[] = {{"--sif", "ReadNetworkSIF"}, {"--el", "ReadEdgeList"}, {"--gw", "ReadLEDA"}};
    writeFile("a.sif", "A u B\n");
    // The explicit length keeps the bytes behind the NUL; built from the bare literal, the string
    // would end after "X u " and hold no NUL at all.
    writeFile("b.bin", std::string("X u \0Y\n", 7));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.option);
        // Group a gets a good file, so the option under test is the only one that can fail. The
        // exact comparison of the errors below also shows that the failure is reported once.
        testsupport::RunResult result =
            testsupport::runTolvar({"--groups", "a", "b", "--sif", "a.sif", "a", row.option, "b.bin", "b"});
        EXPECT_EQ(2, result.exitCode);
        EXPECT_EQ(std::string(row.reader) + ": b.bin:1: holds a NUL byte: not a text file, not read\n", result.errors);
        EXPECT_NE(std::string::npos, result.output.find("There were command line errors"));
    }
}

}  // namespace
