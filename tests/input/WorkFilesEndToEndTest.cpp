/*
 * Runs the tolvar binary end to end on two four-protein networks and checks which .bin work files
 * it leaves behind. The fixture writes the same small inputs before each test, and run() starts
 * the program on them with or without --no-workfiles. The tests then compare directory snapshots
 * from workFiles(), which pair names with inodes. The reuse test depends on order: its second run
 * must find the file the first one left in the same directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "support/DirectoryListing.h"
#include "support/TestSupport.h"

using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::runTolvar;
using testsupport::writeFile;

namespace {

// Inode of every work file: a file written again gets a new one.
std::map<std::string, ino_t> workFiles(const std::string& directory) {
    std::map<std::string, ino_t> files;
    for (const std::string& name : directoryEntries(directory)) {
        struct stat info;
        // The size test comes first because size() - 4 would wrap around for a shorter name and
        // make compare throw. The bare name goes to stat, so it resolves against the working
        // directory; a file that can't be read there is left out.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0 && stat(name.c_str(), &info) == 0) {
            files[name] = info.st_ino;
        }
    }
    return files;
}

std::string signatures(const char* names) {
    std::string text;
    for (const char* name = names; *name; ++name) {
        text += *name;
        // 73 values per protein, cycling 0 1 2 3 and ending on 0, the same for every letter.
        for (unsigned k = 0; k < 73; ++k) text += " " + std::to_string(k % 4);
        text += "\n";
    }
    return text;
}

class WorkFilesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile("g0.sif", "A u B\nB u C\nC u D\n");
        writeFile("g1.sif", "A u B\nB u C\nC u E\n");
        writeFile("g0.sigs", signatures("ABCD"));
        writeFile("g1.sigs", signatures("ABCE"));
        writeFile("f.blast", "4 4\n1 A 1 B 1 C 1 D\n2 A 2 B 2 C 2 E\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n");
    }

    RunResult run(bool noWorkfiles) {
        std::vector<std::string> args = {"--groups", "G0", "G1", "--sif", "g0.sif", "G0", "--sif", "g1.sif", "G1",
                                         "--grsig", "g0.sigs", "G0", "--grsig", "g1.sigs", "G1", "--blast", "f.blast",
                                         "--no-save", "--maxiter", "1", "--threads", "1"};
        if (noWorkfiles) args.push_back("--no-workfiles");
        return runTolvar(args);
    }

    ScopedTempDir dir;
};

TEST_F(WorkFilesEndToEnd, NoWorkfilesWritesNone) {
    RunResult result = run(true);
    ASSERT_EQ(0, result.exitCode) << result.output;
    EXPECT_TRUE(workFiles(dir.path()).empty());
}

TEST_F(WorkFilesEndToEnd, SecondRunReusesEveryWorkFile) {
    RunResult first = run(false);
    ASSERT_EQ(0, first.exitCode) << first.output;
    EXPECT_NE(std::string::npos, first.output.find("ReadBLASTMatrix: Reading text"));
    std::map<std::string, ino_t> written = workFiles(dir.path());
    // The BLAST numbers alone: no table of links or pair scores.
    EXPECT_EQ(1u, written.size());
    EXPECT_EQ(1u, written.count("f.blast.bin"));

    RunResult second = run(false);
    ASSERT_EQ(0, second.exitCode) << second.output;
    // The missing message shows the text was not parsed again; the equal inodes below show the
    // binary file was not replaced either.
    EXPECT_EQ(std::string::npos, second.output.find("ReadBLASTMatrix: Reading text"));
    EXPECT_EQ(written, workFiles(dir.path()));
}

}  // namespace
