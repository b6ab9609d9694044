/*
 * Checks that a target file is either replaced as a whole or left as it was. A write goes through
 * open(), stream() and commit(), and the target changes only at a successful commit; dropping the
 * object before that discards the text. Directory listings afterwards show that no temporary file
 * stays behind, on success or failure.
 */
#include "base/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/DirectoryListing.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

TEST(AtomicFile, CommitReplacesTheWholeFileAndKeepsItsMode) {
    ScopedTempDir dir;
    writeFile("target", "an old and much longer content\n");
    // Differs from the 0644 a new file gets under the common umask 022, so a mode carried over
    // from the old file can be told apart.
    chmod("target", 0640);
    AtomicFile file;
    ASSERT_TRUE(file.open("target"));
    file.stream() << "new\n";
    EXPECT_EQ(readFile("target"), "an old and much longer content\n");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readFile("target"), "new\n");
    struct stat info;
    ASSERT_EQ(stat("target", &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(directoryEntries(dir.path()), std::vector<std::string>{"target"});
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFileAndNoTemporary) {
    ScopedTempDir dir;
    writeFile("target", "old\n");
    {
        AtomicFile file;
        ASSERT_TRUE(file.open("target"));
        file.stream() << "never committed\n";
    }
    EXPECT_EQ(readFile("target"), "old\n");
    EXPECT_EQ(directoryEntries(dir.path()), std::vector<std::string>{"target"});
}

// Root ignores permissions, so the failures are made in ways that hold for
// every user: a directory in the way of the rename, and a file-size limit.
TEST(AtomicFile, FailedRenameRemovesTheTemporary) {
    ScopedTempDir dir;
    // A regular file cannot be renamed onto a directory, so open and write succeed and only commit
    // fails.
    ASSERT_EQ(mkdir("target", 0755), 0);
    AtomicFile file;
    ASSERT_TRUE(file.open("target"));
    file.stream() << "content\n";
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(directoryEntries(dir.path()), std::vector<std::string>{"target"});
}

TEST(AtomicFile, OpenFailsWhereNoFileCanBeCreated) {
    ScopedTempDir dir;
    AtomicFile file;
    EXPECT_FALSE(file.open("missing-dir/target"));
    EXPECT_FALSE(file.commit());
}

TEST(AtomicFile, WriteErrorKeepsThePreviousFileByteForByte) {
    ScopedTempDir dir;
    const std::string old(3000, 'x');
    writeFile("target", old);
    AtomicFile file;
    ASSERT_TRUE(file.open("target"));

    bool committed;
    {
        // 5000 bytes exceed the limit of 1000. The limit must be lifted before the files are read
        // and compared.
        ScopedFileSizeLimit fullDisk(1000);
        ASSERT_TRUE(fullDisk.active());
        file.stream() << std::string(5000, 'y');
        committed = file.commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(readFile("target"), old);
    EXPECT_EQ(directoryEntries(dir.path()), std::vector<std::string>{"target"});
}
