// tolvar under mpirun: islands spread over two processes of this machine.
// Three islands put the colonies 0 and 1 on different processes and the
// annealer 2 beside colony 0, so agents migrate both as messages and inside
// a process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "base/FileLock.h"
#include "main/GeneratedInputs.h"
#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runProgram;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;

namespace {

std::vector<std::string> ringArgs(const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B",
                                     "--no-prematch", "--no-workfiles", "--threads", "1", "--pop", "20",
                                     "--islands", "3:2"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::vector<std::string> onTwoProcesses(const std::vector<std::string>& tolvarArgs) {
    std::vector<std::string> args = {"--allow-run-as-root", "--oversubscribe", "-n", "2", TOLVAR_BINARY};
    args.insert(args.end(), tolvarArgs.begin(), tolvarArgs.end());
    return args;
}

RunResult runOnTwoProcesses(const std::vector<std::string>& tolvarArgs) {
    return runProgram(MPIEXEC, onTwoProcesses(tolvarArgs));
}

// A state file holding every island of the ring, each with agents.
void expectCompleteRing(const std::string& state) {
    std::vector<std::string> islands;
    std::vector<size_t> agents;
    for (const std::string& line : splitLines(state)) {
        if (line.compare(0, 7, "ISLAND ") == 0) {
            islands.push_back(line);
            agents.push_back(0);
        } else if (line.compare(0, 6, "AGENT ") == 0 && !agents.empty()) {
            ++agents.back();
        }
    }
    EXPECT_EQ(islands, (std::vector<std::string>{"ISLAND 0 colony", "ISLAND 1 colony", "ISLAND 2 anneal"})) << state;
    for (size_t k = 0; k < agents.size(); ++k) EXPECT_GT(agents[k], 0u) << islands[k] << " holds no agent";
}

// Resumes the state in one process for a round; the resumed run keeps every agent.
void expectResumesInOneProcess(const std::string& stateFile) {
    const std::string saved = readFile(stateFile);
    RunResult resumed = runTolvar({"--resume", stateFile, "--save", "one.state", "--islands", "3:2", "--maxiter",
                                   "1", "--threads", "1"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_FALSE(contains(resumed.output, "Failed to exec")) << resumed.output;
    EXPECT_TRUE(contains(resumed.output, "=== Loaded state ===\n"));
    EXPECT_EQ(linesStartingWith(readFile("one.state"), "AGENT ").size(), linesStartingWith(saved, "AGENT ").size());
}

}  // namespace

// Ten rounds: the islands exchange agents after the last. Migration moves
// only mappings, and every island draws from its own seed, so the processes
// repeat the one-process ring exactly.
TEST(MpiRun, TwoProcessesRepeatTheSeededRunOfOneProcess) {
    ScopedTempDir dir;
    writeGeneratedPair({60, 0, false});
    ASSERT_EQ(runTolvar(ringArgs({"--seed", "5", "--maxiter", "10", "--save", "one.state"})).exitCode, 0);
    for (const char* name : {"two.state", "again.state"}) {
        RunResult run = runOnTwoProcesses(ringArgs({"--seed", "5", "--maxiter", "10", "--save", name}));
        ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
        // One console: the leading process's.
        EXPECT_EQ(linesStartingWith(run.output, "Done round #10").size(), 1u) << run.output;
        EXPECT_TRUE(contains(run.output, "Island 1: bee colony on process 1\n")) << run.output;
    }
    const std::string two = readFile("two.state");
    expectCompleteRing(two);
    EXPECT_EQ(withoutRuntime(two), withoutRuntime(readFile("again.state")));
    EXPECT_EQ(withoutRuntime(two), withoutRuntime(readFile("one.state")));
    EXPECT_EQ(readFile("two.state.alignment.tsv"), readFile("one.state.alignment.tsv"));
    expectResumesInOneProcess("two.state");
}

TEST(MpiRun, TwoProcessesResumeAOneProcessState) {
    ScopedTempDir dir;
    writeGeneratedPair({60, 0, false});
    ASSERT_EQ(runTolvar(ringArgs({"--seed", "5", "--maxiter", "2", "--save", "one.state"})).exitCode, 0);
    RunResult resumed = runOnTwoProcesses(
        {"--resume", "one.state", "--save", "two.state", "--islands", "3:2", "--maxiter", "1", "--threads", "1"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output << resumed.errors;
    EXPECT_FALSE(contains(resumed.output, "Failed to exec")) << resumed.output;
    EXPECT_EQ(linesStartingWith(readFile("two.state"), "AGENT ").size(),
              linesStartingWith(readFile("one.state"), "AGENT ").size());
    expectCompleteRing(readFile("two.state"));
}

// On SIGTERM mpirun stops passing the processes' output on, and sends them
// SIGTERM and then SIGKILL, each after odls_base_sigkill_timeout seconds (1 by
// default). Given the time, the processes agree to stop after the same round
// and process 0 saves every island (a round of this ring takes well under a
// second, the row allows ten); killed first, they leave the last autosave,
// which is whole.
TEST(MpiRun, SigtermToMpirunLeavesACompleteState) {
    struct Case {
        const char* name;
        std::vector<std::string> mpirunOptions;
        std::vector<std::string> tolvarOptions;
        const char* signalAfter;
    };
    const Case cases[] = {
        {"saved on the stop", {"--mca", "odls_base_sigkill_timeout", "10"}, {}, "Done round #"},
        {"autosaved", {}, {"--autosave", "1"}, "State saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        writeGeneratedPair({60, 0, false});
        std::vector<std::string> tolvarArgs = ringArgs({"--seed", "5", "--maxsecs", "300", "--save", "run.state"});
        tolvarArgs.insert(tolvarArgs.end(), c.tolvarOptions.begin(), c.tolvarOptions.end());
        std::vector<std::string> args = c.mpirunOptions;
        const std::vector<std::string> launch = onTwoProcesses(tolvarArgs);
        args.insert(args.end(), launch.begin(), launch.end());
        RunResult stopped = testsupport::runProgramAndSignal(MPIEXEC, args, c.signalAfter, {SIGTERM});
        ASSERT_TRUE(testsupport::fileExists("run.state")) << stopped.output << stopped.errors;
        expectCompleteRing(readFile("run.state"));
        expectResumesInOneProcess("run.state");
    }
}

TEST(MpiRun, SeveralProcessesNeedIslands) {
    ScopedTempDir dir;
    writeGeneratedPair({20, 0, false});
    RunResult run = runOnTwoProcesses({"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B",
                                       "--maxiter", "1", "--save", "run.state"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(contains(run.output, "Error: A run on several processes needs --islands\n")) << run.output;
    EXPECT_FALSE(testsupport::fileExists("run.state"));
}

// A process without an island would idle without a word.
TEST(MpiRun, ProcessesBeyondTheIslandsAreWarnedAbout) {
    ScopedTempDir dir;
    writeGeneratedPair({20, 0, false});
    RunResult run = runOnTwoProcesses({"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B",
                                       "--islands", "1", "--maxiter", "1", "--threads", "1", "--save", "run.state"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output,
                         "WARNING: 1 islands on 2 processes: the processes from 1 on have no island and stay idle\n"))
        << run.output;
}

// Only the leading process locks the state's name; when another run holds
// it, every process ends, none waits for the leader.
TEST(MpiRun, AHeldStateNameEndsEveryProcess) {
    ScopedTempDir dir;
    writeImperfectPair();
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        FileLock lock;
        long other = 0;
        std::string reason;
        const char answer = lock.take("ring.state.lock", other, reason) == FileLock::Outcome::kTaken ? 'y' : 'n';
        char done;
        if (write(ready[1], &answer, 1) != 1 || read(release[0], &done, 1) < 0) _exit(1);
        _exit(0);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    RunResult result = runOnTwoProcesses(ringArgs({"--maxiter", "1", "--save", "ring.state"}));
    const char done = 'd';
    EXPECT_EQ(write(release[1], &done, 1), 1);
    int status;
    waitpid(holder, &status, 0);
    EXPECT_NE(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "Error: The state 'ring.state' is in use by another run (process " +
                                            std::to_string(holder) + " holds 'ring.state.lock')"))
        << result.output;
    EXPECT_FALSE(testsupport::fileExists("ring.state"));
}
