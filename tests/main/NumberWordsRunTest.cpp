// Numbers given to the tolvar binary are read whole or refused, wherever they
// come from: options, configuration keys, state lines.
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

namespace {

// Each word was once taken in part ("0,5" as 0, "0.5x" as 0.5) or as a
// number of another notation ("0x1p-1" as 0.5), or read as 0 ("1e-400").
TEST(NumberWordsRun, OptionsAndKeysRefuseWordsThatAreNotWholeNumbers) {
    ScopedTempDir dir;
    writePerfectPair();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"--seq-weight", "0,5"}, 2, "Error: Option \"seq-weight\": \"0,5\" is not a number\n"},
        {{"--seq-weight", "0x1p-1"}, 2, "Error: Option \"seq-weight\": \"0x1p-1\" is not a number\n"},
        {{"--seq-weight", "0.5x"}, 2, "Error: Option \"seq-weight\": \"0.5x\" is not a number\n"},
        {{"--seq-weight", "0.5.7"}, 2, "Error: Option \"seq-weight\": \"0.5.7\" is not a number\n"},
        {{"--seq-weight", "1e-400"}, 2, "Error: Option \"seq-weight\": \"1e-400\" is too small to tell from 0\n"},
        {{"--maxiter", "5x"}, 2, "Error: Option \"maxiter\": \"5x\" is not a whole number\n"},
        {{"--maxsecs", "lots"}, 2, "Error: Option \"maxsecs\": \"lots\" is not a whole number\n"},
        {{"--config", "weightGED=2.5abc"}, 1, "WARNING: UserSettings failed to convert value '2.5abc'\n"},
        {{"--config", "weightGED=1e-400"}, 1, "Error: Setting weightGED: \"1e-400\" is too small to tell from 0\n"},
        {{"--config", "maxAgents=12.0"}, 1, "WARNING: UserSettings failed to convert value '12.0'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> extra = c.args;
        extra.insert(extra.end(), {"--no-save", "--maxiter", "1"});
        // The limit under test stands alone.
        if (c.args[0] == "--maxiter") extra.resize(3);
        RunResult result = runTolvar(networkArgs(extra));
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_TRUE(contains(result.output, c.message)) << result.output;
    }
}

// A state line whose number is not whole fails with its place and is skipped
// like any failing line; the state's own numbers read back as they were written.
TEST(NumberWordsRun, StateNumbersAreReadWhole) {
    ScopedTempDir dir;
    writePerfectPair();
    RunResult first = runTolvar(networkArgs({"--save", "s.state"}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string state = readFile("s.state");
    ASSERT_EQ(state.compare(0, 13, "ITERATIONS 0\n"), 0) << state;
    writeFile("s.state", "ITERATIONS 0x10\n" + state.substr(13));
    RunResult resumed = runTolvar({"--resume", "s.state", "--threads", "2", "--no-workfiles"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_TRUE(contains(resumed.output, "Error: s.state:1: ITERATIONS: \"0x10\" is not a whole number\n"))
        << resumed.output;
    EXPECT_EQ(splitLines(readFile("s.state"))[0], "ITERATIONS 0");
    EXPECT_FALSE(contains(resumed.output, "(line 2)")) << resumed.output;
}

}  // namespace
