/*
 * Builds a small directory of files, hard links, symlinks and a link loop, then asks of pairs of
 * names whether they mean one file. Each pair is asked in both orders, since the answer must not
 * depend on which name comes first. The names are relative, so the temporary directory has to
 * exist before the first file is written.
 */
#include "base/SameFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/TestSupport.h"

using testsupport::ScopedTempDir;
using testsupport::writeFile;

TEST(SameFile, NamesOfOneFileAreFoundWhateverTheWay) {
    ScopedTempDir dir;
    writeFile("x", "x\n");
    writeFile("other", "other\n");
    ASSERT_EQ(mkdir("sub", 0755), 0);
    ASSERT_EQ(link("x", "hard"), 0);
    ASSERT_EQ(symlink("x", "soft"), 0);
    ASSERT_EQ(symlink("soft", "chain"), 0);
    ASSERT_EQ(symlink("not-yet", "dangling"), 0);
    ASSERT_EQ(symlink("sub", "sublink"), 0);
    // A link's text counts from the directory that holds the link, so sub/up leads to x beside
    // sub.
    ASSERT_EQ(symlink("../x", "sub/up"), 0);
    // The two links name each other and never reach a file; the comparison has to end all the same
    // and say no.
    ASSERT_EQ(symlink("loop2", "loop1"), 0);
    ASSERT_EQ(symlink("loop1", "loop2"), 0);
    const std::string absolute = dir.path() + "/x";
    const struct {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"x", "x", true},
        {"./x", "x", true},
        {"sub/../x", "x", true},
        {absolute.c_str(), "x", true},
        {"hard", "x", true},
        {"soft", "x", true},
        {"chain", "hard", true},
        {"sub/up", "x", true},
        {"dangling", "not-yet", true},
        {"sublink/new", "sub/new", true},
        {"sub/", "sub", true},
        {"missing/x", "missing/x", true},
        {"missing/x", "missing/y", false},
        {"x", "other", false},
        {"sub/x", "x", false},
        {"new", "new2", false},
        {"loop1", "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " and " + c.second);
        EXPECT_EQ(nameSameFile(c.first, c.second), c.same);
        EXPECT_EQ(nameSameFile(c.second, c.first), c.same);
    }
}
