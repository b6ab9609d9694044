// tolvar --algo anneal end to end: its rounds, its stops and its state file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "main/GeneratedInputs.h"
#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

TEST(AnnealRun, RoundsUnderMaxiterEndWithOneAgentSaved) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult result = runTolvar(networkArgs({"--algo", "anneal", "--maxiter", "2", "--save", "run.state"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "starting simulated annealing:\n"));
    // The temperature is sampled once for the whole run, not once per round: one such line against
    // two finished rounds.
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
    // With no --maxiter the schedule itself has to end the run, and this line tells that it did.
    EXPECT_TRUE(contains(result.output, "Annealer: move budget spent\n"));
    EXPECT_TRUE(fileExists("run.state.txt"));
}

TEST(AnnealRun, ResumesTheBestAgentOfAColonyState) {
    ScopedTempDir dir;
    writeImperfectPair();
    ASSERT_EQ(runTolvar(networkArgs({"--pop", "20", "--maxiter", "1", "--save", "colony.state"})).exitCode, 0);
    // The colony must leave several agents, or the single one counted after annealing would prove
    // nothing.
    ASSERT_GT(linesStartingWith(readFile("colony.state"), "AGENT ").size(), 1u);
    // No --save is given: the resumed run writes back to colony.state, which is read again below.
    RunResult result = runTolvar(networkArgs({"--resume", "colony.state", "--algo", "anneal", "--maxiter", "1"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(linesStartingWith(readFile("colony.state"), "AGENT ").size(), 1u);
}

// Without limits 300 proteins take 15 rounds, so the first round's save comes
// in the middle of the schedule.
TEST(AnnealRun, AnInterruptedRunGoesOnCoolingWhereItStopped) {
    ScopedTempDir dir;
    writeGeneratedPair({300, 0, false});
    // The signal is sent once the first finished round shows in the output. The run must still
    // save its state and exit with 0.
    RunResult stopped = testsupport::runTolvarAndSignal(
        networkArgs({"--algo", "anneal", "--save", "run.state"}), "Done round #", {SIGTERM});
    ASSERT_EQ(stopped.exitCode, 0) << stopped.output;
    const std::vector<std::string> lines = linesStartingWith(readFile("run.state"), "ANNEAL ");
    ASSERT_EQ(lines.size(), 1u);
    double temperature = 0.0, end = 0.0;
    ASSERT_EQ(sscanf(lines[0].c_str(), "ANNEAL %lf %lf", &temperature, &end), 2);
    // Still above the end temperature, so the schedule was cut off midway. The resumed run goes on
    // cooling only in that case; at the end temperature it would warm up instead, as checked
    // further down.
    ASSERT_GT(temperature, end) << stopped.output;

    RunResult resumed = runTolvar({"--resume", "run.state", "--algo", "anneal", "--maxiter", "1", "--threads", "2"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    char expected[96];
    // Built from the numbers in the state file, so the message must show the temperatures that
    // were saved and not newly sampled ones.
    snprintf(expected, sizeof expected, "Annealer: going on cooling from %g to %g over ", temperature, end);
    EXPECT_TRUE(contains(resumed.output, expected)) << resumed.output;
    EXPECT_FALSE(contains(resumed.output, "Failed to exec"));
    // The schedule ended at its end temperature: a later run warms up from it.
    const std::vector<std::string> ended = linesStartingWith(readFile("run.state"), "ANNEAL ");
    ASSERT_EQ(ended.size(), 1u);
    ASSERT_EQ(sscanf(ended[0].c_str(), "ANNEAL %lf %lf", &temperature, &end), 2);
    // Exact equality is meant: a finished schedule saves the same number in both fields.
    ASSERT_EQ(temperature, end);
    RunResult again = runTolvar({"--resume", "run.state", "--algo", "anneal", "--maxiter", "1", "--threads", "2"});
    snprintf(expected, sizeof expected, "Annealer: warming up from %g to ", end);
    EXPECT_TRUE(contains(again.output, expected)) << again.output;
    // The colony has no schedule: it reports the line and goes on.
    RunResult colony = runTolvar({"--resume", "run.state", "--maxiter", "1", "--threads", "2"});
    EXPECT_EQ(colony.exitCode, 0) << colony.output;
    EXPECT_TRUE(contains(colony.output, "ProgramState: Failed to exec \"ANNEAL ")) << colony.output;
}

TEST(AnnealRun, AFaultyScheduleLineIsReportedAndTheRunCalibrates) {
    ScopedTempDir dir;
    writeImperfectPair();
    ASSERT_EQ(runTolvar(networkArgs({"--algo", "anneal", "--maxiter", "1", "--save", "run.state"})).exitCode, 0);
    // The faulty line in place of the saved schedule.
    std::string saved;
    // Lines shorter than the prefix compare unequal and are kept. Dropping the saved schedule
    // leaves the faulty line as the only one in hand.state.
    for (const std::string& line : splitLines(readFile("run.state")))
        if (line.compare(0, 7, "ANNEAL ") != 0) saved += line + "\n";
    // One fault each: missing fields, a word for a number, a temperature below the end, an end of
    // zero, infinity, a field too many, trailing letters, hexadecimal, and a number too small for
    // a double. Equal temperatures are not listed, since a finished schedule saves just that.
    for (const char* line : {"ANNEAL", "ANNEAL 0.5", "ANNEAL x 0.1", "ANNEAL 0.1 0.5", "ANNEAL 0.5 0",
                             "ANNEAL inf 0.1", "ANNEAL 0.5 0.1 7", "ANNEAL 0.5x 0.1", "ANNEAL 0x1p-1 0.1",
                             "ANNEAL 0.5 1e-400"}) {
        SCOPED_TRACE(line);
        writeFile("hand.state", saved + line + "\n");
        RunResult result = runTolvar({"--resume", "hand.state", "--algo", "anneal", "--maxiter", "1"});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        EXPECT_TRUE(contains(result.output, std::string("ProgramState: Failed to exec \"") + line + "\""))
            << result.output;
        // The line a fresh start prints: after refusing the schedule the annealer samples its own
        // temperatures, and the agents of the state are still used.
        EXPECT_TRUE(contains(result.output, "Annealer: temperature from ")) << result.output;
    }
}
