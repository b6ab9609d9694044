// The search a run gets when the command line leaves it open: --objective ec
// or s3 alone runs the islands (and a resumed run goes on with them), and a
// lone colony on large networks ends with a hint on standard error.
#include <gtest/gtest.h>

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

const std::string kExamples = std::string(TOLVAR_SOURCE_DIR) + "/examples/";
const std::string kDefaultLine = "running --islands 4, the search of the benchmarks";

// The shipped example pair, 300 proteins each.
std::vector<std::string> exampleArgs(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--groups", "netA", "netB", "--sif", kExamples + "netA.sif", "netA",
                                     "--sif", kExamples + "netB.sif", "netB", "--threads", "2", "--pop", "8",
                                     "--no-workfiles", "--seed", "1"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

}  // namespace

TEST(SearchChoice, AnObjectiveAloneRunsTheIslandsAndExplicitChoicesWin) {
    struct Case {
        std::vector<std::string> options;
        const char* startLine;
        size_t islands;  // ISLAND lines of the saved state
        bool defaultSaid;
    };
    const Case cases[] = {
        {{"--objective", "s3"}, "starting islands:", 4, true},
        {{"--objective", "ec"}, "starting islands:", 4, true},
        {{"--objective", "s3", "--algo", "colony"}, "starting bee colony optimization:", 0, false},
        {{"--objective", "s3", "--algo", "anneal"}, "starting simulated annealing:", 0, false},
        {{"--objective", "s3", "--islands", "2:1"}, "starting islands:", 2, false},
        {{"--objective", "ged"}, "starting bee colony optimization:", 0, false},
        {{}, "starting bee colony optimization:", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.options));
        ScopedTempDir dir;
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--maxiter", "1", "--save", "run.state"});
        RunResult run = runTolvar(exampleArgs(options));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(contains(run.output, std::string("\n") + c.startLine + "\n")) << run.output;
        EXPECT_EQ(contains(run.output, "Objective " + (c.options.empty() ? std::string() : c.options[1]) + ": " +
                                           kDefaultLine + " (--algo colony for the bee colony alone)\n"),
                  c.defaultSaid)
            << run.output;
        EXPECT_EQ(linesStartingWith(readFile("run.state"), "ISLAND ").size(), c.islands);
    }
}

// The default is --islands 4 itself: a seeded run of either saves the same state.
TEST(SearchChoice, TheDefaultOfAnObjectiveRepeatsItsIslandsExactly) {
    ScopedTempDir dir;
    ASSERT_EQ(runTolvar(exampleArgs({"--objective", "s3", "--maxiter", "2", "--save", "default.state"})).exitCode, 0);
    ASSERT_EQ(runTolvar(exampleArgs({"--objective", "s3", "--islands", "4", "--maxiter", "2", "--save", "given.state"}))
                  .exitCode,
              0);
    EXPECT_EQ(withoutRuntime(readFile("default.state")), withoutRuntime(readFile("given.state")));
}

// The state's island lines carry the choice: a resumed run goes on with the
// same ring, without the objective given again, and saves it back whole.
TEST(SearchChoice, AResumedObjectiveRunGoesOnWithItsIslands) {
    ScopedTempDir dir;
    ASSERT_EQ(runTolvar(exampleArgs({"--objective", "s3", "--maxiter", "1", "--save", "run.state"})).exitCode, 0);
    const std::vector<std::string> islands = linesStartingWith(readFile("run.state"), "ISLAND ");
    ASSERT_EQ(islands, (std::vector<std::string>{"ISLAND 0 anneal", "ISLAND 1 anneal", "ISLAND 2 anneal",
                                                  "ISLAND 3 anneal"}));
    for (const std::vector<std::string>& again :
         {std::vector<std::string>{}, {"--objective", "s3"}, {"--algo", "colony"}}) {
        SCOPED_TRACE(joined(again));
        std::vector<std::string> args = {"--resume", "run.state", "--maxiter", "1", "--threads", "2", "--no-workfiles"};
        args.insert(args.end(), again.begin(), again.end());
        RunResult resumed = runTolvar(args);
        ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
        EXPECT_TRUE(contains(resumed.output, "The state 'run.state' holds 4 islands: going on with all of them\n"));
        EXPECT_FALSE(contains(resumed.output, kDefaultLine));
        EXPECT_FALSE(contains(resumed.output, "Failed to exec")) << resumed.output;
        EXPECT_EQ(linesStartingWith(readFile("run.state"), "ISLAND "), islands);
        EXPECT_EQ(linesStartingWith(readFile("run.state"), "OBJECTIVE "), std::vector<std::string>{"OBJECTIVE s3"});
    }
}

// Only a lone colony under the specified objective, on networks above 500
// proteins, that ends short of a perfect alignment, and never under --quiet.
TEST(SearchChoice, ALoneColonyOnLargeNetworksEndsWithAHint) {
    ScopedTempDir dir;
    writeGeneratedPair({520, 0, false});
    struct Case {
        std::vector<std::string> args;
        bool hint;
    };
    const Case cases[] = {
        {networkArgs({"--no-prematch", "--maxiter", "1", "--no-save"}), true},
        {networkArgs({"--no-prematch", "--maxiter", "1", "--no-save", "--algo", "colony"}), true},
        {networkArgs({"--no-prematch", "--maxiter", "1", "--no-save", "--quiet"}), false},
        {networkArgs({"--no-prematch", "--maxiter", "1", "--no-save", "--objective", "s3", "--algo", "colony"}), false},
        {networkArgs({"--no-prematch", "--maxiter", "1", "--no-save", "--algo", "anneal"}), false},
        {networkArgs({"--no-prematch", "--maxiter", "1", "--no-save", "--islands", "1"}), false},
        {exampleArgs({"--maxiter", "1", "--no-save"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(joined(c.args));
        RunResult run = runTolvar(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(contains(run.output, "Hint:"));
        EXPECT_EQ(linesStartingWith(run.errors, "Hint: ").size(), c.hint ? 1u : 0u) << run.errors;
        if (c.hint) {
            EXPECT_TRUE(contains(run.errors, "--islands 4 aligns far better than the lone bee colony"));
            EXPECT_TRUE(contains(run.errors, "S3 0.952 against 0.724"));
            EXPECT_TRUE(contains(run.errors, "--objective s3"));
            EXPECT_TRUE(contains(run.errors, "docs/search.md"));
        }
    }
}
