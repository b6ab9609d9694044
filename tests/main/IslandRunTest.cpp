// tolvar --islands end to end: a resumed ring goes on from every island's
// agents, and its state-file lines are checked. Seeded rings: SeedRunTest.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "main/GeneratedInputs.h"
#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

namespace {

// The generated pair as a colony and an annealer in a ring.
std::vector<std::string> ringArgs(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--pop", "20", "--islands", "2:1"};
    args.insert(args.end(), more.begin(), more.end());
    return networkArgs(args);
}

}  // namespace

TEST(IslandRun, AnInterruptedRingResumesEveryIsland) {
    ScopedTempDir dir;
    writeGeneratedPair({60, 0, false});
    RunResult stopped = testsupport::runTolvarAndSignal(ringArgs({"--threads", "2", "--save", "run.state"}),
                                                        "Done round #", {SIGTERM});
    ASSERT_EQ(stopped.exitCode, 0) << stopped.output;
    const std::string saved = readFile("run.state");
    ASSERT_EQ(linesStartingWith(saved, "ISLAND ").size(), 2u) << saved;
    ASSERT_EQ(linesStartingWith(saved, "ANNEAL ").size(), 1u);

    RunResult resumed = runTolvar({"--resume", "run.state", "--islands", "2:1", "--maxiter", "1", "--threads", "2"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_FALSE(contains(resumed.output, "Failed to exec")) << resumed.output;
    EXPECT_TRUE(contains(resumed.output, "Island 1 annealer: going on cooling from ")) << resumed.output;
    // The colony island took its agents back: no new first population of 20.
    EXPECT_EQ(linesStartingWith(readFile("run.state"), "AGENT ").size(),
              linesStartingWith(saved, "AGENT ").size());

    // Without --islands (or with --algo) the state goes on as the ring it
    // holds and is saved back whole.
    for (const char* algorithm : {"colony", "anneal"}) {
        SCOPED_TRACE(algorithm);
        RunResult again = runTolvar({"--resume", "run.state", "--algo", algorithm, "--maxiter", "1", "--threads", "2",
                                     "--save", "again.state"});
        EXPECT_EQ(again.exitCode, 0) << again.output;
        EXPECT_FALSE(contains(again.output, "Failed to exec")) << again.output;
        EXPECT_TRUE(contains(again.output, "The state 'run.state' holds 2 islands: going on with all of them\n"));
        const std::string resaved = readFile("again.state");
        EXPECT_EQ(linesStartingWith(resaved, "ISLAND "), (std::vector<std::string>{"ISLAND 0 colony", "ISLAND 1 anneal"}));
        EXPECT_EQ(linesStartingWith(resaved, "AGENT ").size(), linesStartingWith(saved, "AGENT ").size());
    }
}

TEST(IslandRun, AFaultyIslandLineIsReported) {
    ScopedTempDir dir;
    writeGeneratedPair({60, 0, false});
    ASSERT_EQ(runTolvar(ringArgs({"--maxiter", "1", "--threads", "2", "--save", "run.state"})).exitCode, 0);
    const std::string saved = readFile("run.state");
    for (const char* line : {"ISLAND 0 colony", "ISLAND 2", "ISLAND 2 evo", "ISLAND 2 anneal x", "ISLAND x anneal"}) {
        SCOPED_TRACE(line);
        writeFile("hand.state", saved + line + "\n");
        RunResult result = runTolvar({"--resume", "hand.state", "--islands", "2:1", "--maxiter", "1", "--threads", "2"});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_TRUE(contains(result.output, "IslandRing: ERROR: expected \"ISLAND 2 colony\" or \"ISLAND 2 anneal\"\n"
                                            "ProgramState: Failed to exec \"" + std::string(line) + "\""))
            << result.output;
    }
}
