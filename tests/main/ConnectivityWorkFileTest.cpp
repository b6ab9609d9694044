// Connectivity work files left behind by an earlier run in the same directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

static RunResult runPair(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B",
                                     "--threads", "2", "--pop", "4", "--maxiter", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    return runTolvar(args);
}

// The second run aligns a network with an identical copy of itself, every
// protein prematched: unless a work file of the first run is taken for it,
// the alignment is perfect before the first round.
TEST(ConnectivityWorkFile, AFileOfAnotherNetworkIsNotTaken) {
    struct Row {
        const char* name;
        const char* firstA;
        const char* firstB;
        const char* secondA;
    } rows[] = {
        // The partner prematched only b, c and d, so a had the last id.
        {"other ids", "a u b\nb u c\nc u d\n", "b u c\nc u d\nd u x\n", "a u b\nb u c\nc u d\n"},
        // Same names and degrees, other partners.
        {"rewired", "a u b\nc u d\n", "a u b\nc u d\n", "a u c\nb u d\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedTempDir dir;
        writeFile("a.sif", row.firstA);
        writeFile("b.sif", row.firstB);
        RunResult first = runPair({"--no-save"});
        ASSERT_EQ(first.exitCode, 0) << first.output;

        writeFile("a.sif", row.secondA);
        writeFile("b.sif", row.secondA);
        RunResult second = runPair({"--save", "s.state"});
        ASSERT_EQ(second.exitCode, 0) << second.output;
        EXPECT_FALSE(contains(second.output, "Done round #")) << second.output;
        EXPECT_EQ(linesStartingWith(readFile("s.state.txt"), "## Edge correctness:"),
                  std::vector<std::string>{"## Edge correctness:       100%"});
    }
}
