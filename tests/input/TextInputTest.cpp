#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <utility>

#include "InputFixture.h"
#include "base/TextInput.h"

using testsupport::writeFile;

namespace {

class TextInput : public InputFixture {};

TEST_F(TextInput, EveryReaderRefusesAFileHoldingANulByteAndADirectory) {
    struct Case {
        const char* reader;
        std::function<bool(ProteinHolder&)> read;
    };
    const Case cases[] = {
        {"ReadNetwork", [](ProteinHolder& holder) { return holder.ReadNetwork("f.bin"); }},
        {"ReadNetworkSIF", [](ProteinHolder& holder) { return holder.ReadNetworkSIF("f.bin", 0); }},
        {"ReadGraphletSigs", [](ProteinHolder& holder) { return holder.ReadGraphletSigs("f.bin", 0); }},
        {"ReadBLASTMatrix", [](ProteinHolder& holder) { return holder.ReadBLASTMatrix("f.bin", false); }},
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
        ASSERT_EQ(0, symlink(input.first, "f.bin"));
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.reader) + " on " + input.first);
            ProteinHolder holder(settings);
            holder.SetGroupNames("G0", "G1");
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            EXPECT_FALSE(row.read(holder));
            EXPECT_EQ(row.reader + std::string(input.second), testing::internal::GetCapturedStderr());
            EXPECT_EQ("", testing::internal::GetCapturedStdout());
            EXPECT_TRUE(holder.nodesByName[0].empty());
            EXPECT_TRUE(holder.protos[0].empty());
        }
        ASSERT_EQ(0, unlink("f.bin"));
    }
}

TEST_F(TextInput, EachReaderNamesAMissingFileInItsOwnWordsOnItsOwnStream) {
    struct Case {
        const char* reader;
        std::function<bool(ProteinHolder&)> read;
        bool onStderr;
    };
    const Case cases[] = {
        {"ReadNetwork", [](ProteinHolder& holder) { return holder.ReadNetwork("none"); }, false},
        {"ReadNetworkSIF", [](ProteinHolder& holder) { return holder.ReadNetworkSIF("none", 0); }, false},
        {"ReadGraphletSigs", [](ProteinHolder& holder) { return holder.ReadGraphletSigs("none", 0); }, false},
        {"ReadBLASTMatrix", [](ProteinHolder& holder) { return holder.ReadBLASTMatrix("none", false); }, false},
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
        EXPECT_EQ(row.onStderr ? line : "", errors);
        EXPECT_EQ(row.onStderr ? "" : line, output);
    }
}

TEST_F(TextInput, ANulByteFailsTheOptionWithExitCode2) {
    struct Case {
        const char* option;
        const char* reader;
    };
    const Case cases[] = {{"--sif", "ReadNetworkSIF"}, {"--el", "ReadEdgeList"}, {"--gw", "ReadLEDA"}};
    writeFile("a.sif", "A u B\n");
    writeFile("b.bin", std::string("X u \0Y\n", 7));
    for (const Case& row : cases) {
        SCOPED_TRACE(row.option);
        testsupport::RunResult result =
            testsupport::runTolvar({"--groups", "a", "b", "--sif", "a.sif", "a", row.option, "b.bin", "b"});
        EXPECT_EQ(2, result.exitCode);
        EXPECT_EQ(std::string(row.reader) + ": b.bin:1: holds a NUL byte: not a text file, not read\n", result.errors);
        EXPECT_NE(std::string::npos, result.output.find("There were command line errors"));
    }
}

}  // namespace
