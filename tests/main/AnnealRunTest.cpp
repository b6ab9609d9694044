// tolvar --algo anneal end to end: its rounds, its stops and its state file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;

TEST(AnnealRun, RoundsUnderMaxiterEndWithOneAgentSaved) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult result = runTolvar(networkArgs({"--algo", "anneal", "--maxiter", "2", "--save", "run.state"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "starting simulated annealing:\n"));
    EXPECT_EQ(linesStartingWith(result.output, "Annealer: temperature from ").size(), 1u) << result.output;
    EXPECT_EQ(linesStartingWith(result.output, "Done round #").size(), 2u);
    // One agent, the best mapping: one status line per round.
    EXPECT_EQ(linesStartingWith(result.output, "GED: ").size(), 2u);
    EXPECT_EQ(linesStartingWith(readFile("run.state"), "AGENT ").size(), 1u);
    // Two of the triangle's three links are the most a star can hold.
    EXPECT_TRUE(contains(readFile("run.state.txt"), "## Fully aligned:          2\n"));
}

TEST(AnnealRun, WithoutLimitsItEndsWhenTheBudgetIsSpent) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult result = runTolvar(networkArgs({"--algo", "anneal", "--save", "run.state"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "Annealer: move budget spent\n"));
    EXPECT_TRUE(fileExists("run.state.txt"));
}

TEST(AnnealRun, ResumesTheBestAgentOfAColonyState) {
    ScopedTempDir dir;
    writeImperfectPair();
    ASSERT_EQ(runTolvar(networkArgs({"--pop", "20", "--maxiter", "1", "--save", "colony.state"})).exitCode, 0);
    ASSERT_GT(linesStartingWith(readFile("colony.state"), "AGENT ").size(), 1u);
    RunResult result = runTolvar(networkArgs({"--resume", "colony.state", "--algo", "anneal", "--maxiter", "1"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(linesStartingWith(readFile("colony.state"), "AGENT ").size(), 1u);
}
