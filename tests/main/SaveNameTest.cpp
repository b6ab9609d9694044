/*
 * Checks how a save name is picked from a time stamp: the plain name first, then "-2", "-3" and so
 * on until no file of a save stands in the way. Reserving a name also creates its report file, so
 * repeated calls move on by themselves. Each test works in its own temporary folder, because files
 * left there decide the next answer.
 */
#include "main/SaveName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

namespace {
const std::string kStamp = "2026-03-01_14-05-09";
}

// Any file of a save takes its name: state, report or alignment.
TEST(SaveName, SkipsEveryNameOfWhichAFileExists) {
    struct Case {
        std::vector<std::string> existing;
        std::string expected;
    };
    // The last case shows that counting starts at the plain name: a taken "-2" does not matter
    // while that one is free.
    const Case cases[] = {
        {{}, kStamp + ".state"},
        {{kStamp + ".state"}, kStamp + "-2.state"},
        {{kStamp + ".state.txt"}, kStamp + "-2.state"},
        {{kStamp + ".state.alignment.tsv"}, kStamp + "-2.state"},
        {{kStamp + ".state", kStamp + "-2.state.txt"}, kStamp + "-3.state"},
        {{kStamp + "-2.state"}, kStamp + ".state"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the files of one from taking names in the next.
        ScopedTempDir dir;
        std::string trace;
        for (const std::string& name : c.existing) {
            writeFile(name, "kept");
            trace += name + " ";
        }
        SCOPED_TRACE(trace);
        std::string reason;
        EXPECT_EQ(SaveName::reserve(kStamp, reason), c.expected);
        // Reserving must not overwrite or empty a file that was already there.
        for (const std::string& name : c.existing) EXPECT_EQ(readFile(name), "kept");
    }
}

// Each call leaves its report behind, so the next one, of this process or
// another, takes the next name.
TEST(SaveName, ReservesTheNameForOneCaller) {
    ScopedTempDir dir;
    std::string reason;
    const std::string first = SaveName::reserve(kStamp, reason);
    EXPECT_TRUE(fileExists(first + ".txt"));
    EXPECT_EQ(SaveName::reserve(kStamp, reason), kStamp + "-2.state");
    EXPECT_EQ(SaveName::reserve(kStamp, reason), kStamp + "-3.state");
}

TEST(SaveName, AFolderThatTakesNoFileGivesTheReason) {
    ScopedTempDir dir;
    std::string reason;
    EXPECT_EQ(SaveName::reserve("missing/" + kStamp, reason), "");
    EXPECT_EQ(reason, "No such file or directory");
}
