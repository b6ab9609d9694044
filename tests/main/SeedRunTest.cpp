// Runs with --seed repeat exactly, whatever the number of workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/GeneratedInputs.h"
#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;

namespace {

struct SavedRun {
    std::vector<std::string> state;  // without RUNTIMESECS
    std::string report;
};

SavedRun seededRun(const std::string& seed, const std::string& threads,
                   const std::vector<std::string>& algorithm = {"--pop", "24", "--maxiter", "12"}) {
    std::vector<std::string> args = {"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B",
                                     "--no-prematch", "--no-workfiles", "--threads", threads, "--seed", seed,
                                     "--save", "run.state"};
    args.insert(args.end(), algorithm.begin(), algorithm.end());
    RunResult run = runTolvar(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return {withoutRuntime(readFile("run.state")), readFile("run.state.txt")};
}

// The one-worker run, checked equal to the two-worker run of the same seed
// and unlike a run of another seed.
SavedRun repeatableRun(const std::string& seed, const std::string& otherSeed, const std::vector<std::string>& args) {
    const SavedRun one = seededRun(seed, "1", args);
    const SavedRun two = seededRun(seed, "2", args);
    EXPECT_EQ(one.state, two.state);
    EXPECT_EQ(one.report, two.report);
    EXPECT_NE(one.state, seededRun(otherSeed, "2", args).state);
    return one;
}

}  // namespace

// Many parents are picked several times a round, so workers that ran their
// jobs in another order, or drew from their own generators, would differ.
TEST(SeedRun, SameSeedSameStateAndReportWithAnyNumberOfWorkers) {
    ScopedTempDir dir;
    writeGeneratedPair({60, 0, true});
    const SavedRun one = seededRun("7", "1");
    ASSERT_GT(one.state.size(), 40u);
    for (const char* threads : {"2", "8"}) {
        SCOPED_TRACE(threads);
        const SavedRun other = seededRun("7", threads);
        EXPECT_EQ(one.state, other.state);
        EXPECT_EQ(one.report, other.report);
    }
    EXPECT_NE(one.state, seededRun("8", "2").state);
}

// The start, the calibration and every move of the annealer come from the
// seed; one round is far too few moves to reach the best alignment by chance.
TEST(SeedRun, SeededAnnealRunRepeatsExactly) {
    ScopedTempDir dir;
    writeGeneratedPair({300, 0, false});
    repeatableRun("7", "8", {"--algo", "anneal", "--maxiter", "1"});
}

// A colony and an annealer in a ring, ten rounds: the islands exchange
// agents once, at the end, and the annealer's round runs beside the colony's.
TEST(SeedRun, SeededRingRepeatsWithOneAndTwoWorkers) {
    ScopedTempDir dir;
    writeGeneratedPair({60, 0, false});
    const SavedRun one = repeatableRun("5", "6", {"--pop", "20", "--islands", "2:1", "--maxiter", "10"});
    const auto annealIsland = std::find(one.state.begin(), one.state.end(), "ISLAND 1 anneal");
    ASSERT_NE(std::find(one.state.begin(), annealIsland, "ISLAND 0 colony"), annealIsland);
    // The exchange brought the annealer's best into the colony.
    const auto annealBest = std::find_if(annealIsland, one.state.end(),
                                         [](const std::string& line) { return line.compare(0, 6, "AGENT ") == 0; });
    ASSERT_NE(annealBest, one.state.end());
    EXPECT_NE(std::find(one.state.begin(), annealIsland, *annealBest), annealIsland);
}

TEST(SeedRun, ReportNamesTheSeedAfterTheSummary) {
    ScopedTempDir dir;
    writeGeneratedPair({20, 0, false});
    const std::vector<std::string> seeded = splitLines(seededRun("18446744073709551615", "2").report);
    const auto seedLine = std::find(seeded.begin(), seeded.end(), "## Seed: 18446744073709551615");
    ASSERT_NE(seedLine, seeded.end());
    ASSERT_GT(seedLine - seeded.begin(), 17);
    EXPECT_EQ(seeded[17].substr(0, 27), "## Fully aligned:          ");
    EXPECT_EQ(*(seedLine - 1), "##");
    EXPECT_EQ(*(seedLine + 1), "## (Lower pair score value is better)");

    RunResult unseeded = runTolvar(networkArgs({"--maxiter", "1", "--save", "plain.state"}));
    ASSERT_EQ(unseeded.exitCode, 0) << unseeded.output;
    EXPECT_TRUE(linesStartingWith(readFile("plain.state.txt"), "## Seed").empty());
}
