#include "main/ProgramState.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/DirectoryListing.h"
#include "main/RunFixtures.h"
#include "main/StubSolver.h"
#include "agent/Agent.h"
#include "support/TestSupport.h"

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

TEST(ProgramState, CommandLineSettingsNeedOneKeyValueWithoutBlanks) {
    struct Row {
        const char* text;
        bool accepted;
    };
    const Row rows[] = {
        {"weightGED=0.5", true}, {"a=b=c", true},     {"weightGED", false},
        {"", false},             {"key=a b", false},  {"key =1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ProgramState state(nullptr);
        EXPECT_EQ(state.HandleCommandlineCmd(row.text), row.accepted);
    }
}

// A queued setting is applied by Prepare as "key value", split at the first
// '=' only; the unknown key shows it arrived intact.
TEST(ProgramState, PrepareStopsAtAnUnknownCommandLineSetting) {
    ProgramState state(nullptr);
    ASSERT_TRUE(state.HandleCommandlineCmd("noSuchKey=b=c"));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(state.Prepare());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(contains(output, "ProgramState: Unknown command-line setting: \"noSuchKey b=c\"\n"));
}

TEST(ProgramState, StateLinesRunTheirCommands) {
    ScopedTempDir dir;
    writeFile("net.sif", "x u y\n");
    struct Row {
        const char* line;
        bool ok;
    };
    const Row rows[] = {
        {"", true},
        {"# a comment", true},
        {"ITERATIONS 42", true},
        // A number that does not fit is refused, not wrapped; the value stays.
        {"ITERATIONS -5", false},
        {"ITERATIONS 4294967296", false},
        {"RUNTIMESECS 17", true},
        {"V weightGED 0.5", true},
        {"V noSuchKey 1", false},
        {"V weightGED", false},
        {"GRPN onlyone", false},
        {"GRPN first second", true},
        {"NTWSIF 1 net.sif", true},
        {"NTWSIF 2 net.sif", false},
        {"NTWSIF -4294967295 net.sif", false},
        {"NTWSIF 0 missing.sif", false},
        {"NTWSIF net.sif", false},
        {"NTW missing.ntw", false},
        {"GRSIGS 3 sigs", false},
        {"SEQSIM 1 sims.txt", true},
        {"SEQSIM 2 sims.txt", false},
        {"AGENT_LIFE 3", false},
        {"PREPARE_NOT", false},
    };
    ProgramState state(nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        testing::internal::CaptureStdout();
        EXPECT_EQ(state._ExecOneLine(row.line), row.ok);
        testing::internal::GetCapturedStdout();
    }
    EXPECT_EQ(state._iterations, 42u);
    EXPECT_EQ(state._runtimeSecs, 17u);
    EXPECT_EQ(state.settings.weightGED, 0.5);
    EXPECT_EQ(state.proteins.groupNames[0], "first");
    EXPECT_EQ(state.proteins.groupNames[1], "second");
    EXPECT_EQ(state.proteins.nodesByName[1].size(), 2u);
    EXPECT_EQ(state.settings.seqSimFile, "sims.txt");
    EXPECT_EQ(state.settings.seqSimGroup, 1u);
}

// Without a solver every word outside the table fails; with one it decides.
TEST(ProgramState, UnknownWordsGoToTheSolver) {
    ProgramState state(nullptr);
    EXPECT_FALSE(state._ExecCommand("AGENT", "1 2 "));
    StubSolver solver;
    state._solver = &solver;
    EXPECT_TRUE(state._ExecOneLine("AGENT 1 2 "));
    EXPECT_FALSE(state._ExecOneLine("AGENT_LIFE"));
    EXPECT_EQ(solver.received, (std::vector<std::string>{"AGENT 1 2 ", "AGENT_LIFE "}));
}

TEST(ProgramState, LoadSkipsCommentsAndCountsEveryLine) {
    ScopedTempDir dir;
    writeFile("crlf.state", "# saved by hand\r\nITERATIONS 7\r\n\r\nV noSuchKey 1\r\nRUNTIMESECS 9\r\n");
    ProgramState state(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(state.Load("crlf.state"));
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(state._iterations, 7u);
    EXPECT_EQ(state._runtimeSecs, 9u);
    EXPECT_EQ(output,
              "ProgramState: Loading state 'crlf.state'\n"
              "UserSettings::unserialize(): Unknown variable noSuchKey = 1\n"
              "ProgramState: Failed to exec \"V noSuchKey 1\" (line 4)\n");
}

TEST(ProgramState, LoadReportsAMissingFile) {
    ScopedTempDir dir;
    ProgramState state(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(state.Load("absent.state"));
    EXPECT_FALSE(state.Load(""));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ProgramState: State file not found: absent.state\n"
              "ProgrmState: No state file specified, starting fresh.\n");
}

class SaveStateTest : public testing::Test {
protected:
    void SetUp() override {
        writeFile("net.sif", "x u y\n");
        state._solver = &solver;
        solver.agentLines = {"2 1 0 ", "1 2 0 "};
        testing::internal::CaptureStdout();
        state.SetGroupNames("G0", "G1");
        ASSERT_TRUE(state.ReadNetworkSIF("net.sif", 1));
        ASSERT_TRUE(state.ReadNetworkSIF("net.sif", 1));  // recorded once
        ASSERT_TRUE(state.ReadSeqSimData("sims.txt", 0));
        state._iterations = 12;
        state._runtimeSecs = 5;
        testing::internal::GetCapturedStdout();
    }

    std::string save(const std::string& name, bool expected) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(state.SaveState(name), expected);
        EXPECT_FALSE(ProgramState::_isSaving);
        return testing::internal::GetCapturedStdout();
    }

    ScopedTempDir dir;
    ProgramState state{nullptr};
    StubSolver solver;
};

// Head lines, then the recorded inputs in first-recorded order, then agents.
TEST_F(SaveStateTest, WritesTheJournalInItsOrder) {
    EXPECT_EQ(save("run.state", true),
              "ProgramState: Saving state to 'run.state' ...\nState saved.\n");
    std::vector<std::string> written = splitLines(readFile("run.state"));
    ASSERT_EQ(written.size(), 2u + 36u + 3u + 2u);
    EXPECT_EQ(written[0], "ITERATIONS 12");
    EXPECT_EQ(written[1].substr(0, 12), "RUNTIMESECS ");
    EXPECT_GE(std::stoul(written[1].substr(12)), 5u);
    for (size_t i = 2; i < 38; ++i) EXPECT_EQ(written[i].substr(0, 2), "V ") << written[i];
    EXPECT_EQ(written[2], "V weightPairsum 0");
    EXPECT_EQ(written[37], "V islands_maxIslandsPerZone 40");
    EXPECT_EQ(std::vector<std::string>(written.begin() + 38, written.end()),
              (std::vector<std::string>{"GRPN G0 G1", "NTWSIF 1 net.sif", "SEQSIM 0 sims.txt", "AGENT 2 1 0 ",
                                        "AGENT 1 2 0 "}));
}

// Saving twice gives the same lines: the head and tail lists start afresh.
TEST_F(SaveStateTest, RepeatedSavesDoNotAccumulateLines) {
    save("first.state", true);
    save("second.state", true);
    EXPECT_EQ(splitLines(readFile("first.state")).size(), splitLines(readFile("second.state")).size());
}

TEST_F(SaveStateTest, NoSaveWritesNothingAndSaysNothing) {
    state.options.noSave = 1;
    EXPECT_EQ(save("run.state", false), "");
    EXPECT_FALSE(fileExists("run.state"));
}

TEST_F(SaveStateTest, AnEmptyNameIsRefused) {
    EXPECT_EQ(save("", false), "ProgramState::Save() ERROR: No file name set!\n");
}

TEST_F(SaveStateTest, AFailedSaveLeavesThePreviousFileAndNoTemporary) {
    writeFile("run.state", "ITERATIONS 1\n");
    ASSERT_EQ(mkdir("blocked.state", 0755), 0);
    EXPECT_EQ(save("blocked.state", false),
              "ProgramState: Saving state to 'blocked.state' ...\n"
              "ProgramState: FAILED to open file for writing: blocked.state\n"
              "ProgramState: cause: Is a directory\n");
    EXPECT_EQ(save("no-such-dir/run.state", false),
              "ProgramState: Saving state to 'no-such-dir/run.state' ...\n"
              "ProgramState: FAILED to open file for writing: no-such-dir/run.state\n"
              "ProgramState: cause: No such file or directory\n");
    EXPECT_EQ(readFile("run.state"), "ITERATIONS 1\n");
    EXPECT_EQ(directoryEntries(dir.path()), (std::vector<std::string>{"blocked.state", "net.sif", "run.state"}));
}

// The interrupt handler (SIGINT or SIGTERM): the first only asks for a stop
// and prints nothing; a second one ends the process unless a state file is
// being written, and says "state not saved" only when none was saved since.
TEST(ProgramStateSignals, SecondInterruptEndsTheProcessUnlessSaving) {
    struct Case {
        const char* name;
        int second;           // 0: no second interrupt
        bool saving;          // the second arrives while a state file is written
        bool savedAfterStop;  // a state file was written since the first
        const char* forced;   // the forced-exit line, or null when the process goes on
    };
    const Case cases[] = {
        {"one interrupt", 0, false, false, nullptr},
        {"second during a save", SIGINT, true, false, nullptr},
        {"SIGTERM during a save", SIGTERM, true, false, nullptr},
        {"second before the save", SIGINT, false, false, "Exit forced, state not saved, bye!\n"},
        {"SIGTERM before the save", SIGTERM, false, false, "Exit forced, state not saved, bye!\n"},
        {"second after the save", SIGINT, false, true, "Exit forced, bye!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto interrupts = [&c] {
            dup2(STDERR_FILENO, STDOUT_FILENO);  // the death test matches standard error
            ProgramState::_OnSignal(SIGTERM);
            if (!ProgramState::_mustQuit) _exit(3);
            ProgramState::_isSaving = c.saving;
            ProgramState::_savedAfterStop = c.savedAfterStop;
            if (c.second) ProgramState::_OnSignal(c.second);
            _exit(0);
        };
        if (c.forced)
            EXPECT_EXIT(interrupts(), testing::KilledBySignal(SIGTERM), std::string("^") + c.forced + "$");
        else
            EXPECT_EXIT(interrupts(), testing::ExitedWithCode(0), "^$");
    }
}

// A run the handler is hooked for: a second interrupt inside the handler of
// the first still ends the process by SIGTERM.
TEST(ProgramStateSignals, ASecondDeliveredSignalEndsTheProcess) {
    EXPECT_EXIT(
        {
            ProgramState::HookSignals();
            raise(SIGINT);
            raise(SIGTERM);
            _exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}

// The message comes from the main thread, once, on a line of its own.
TEST(ProgramStateSignals, TheMainThreadReportsTheInterruptOnce) {
    EXPECT_EXIT(
        {
            ProgramState state(nullptr);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            setvbuf(stdout, nullptr, _IONBF, 0);
            state.ReportInterrupt();
            ProgramState::_OnSignal(SIGINT);
            state.ReportInterrupt();
            state.ReportInterrupt();
            _exit(0);
        },
        testing::ExitedWithCode(0), "^Caught exit signal\\.\\.\\. going to save state\\.\n$");
}

// A prepared run driven by a stub solver whose best agent never changes.
class StubRunTest : public testing::Test {
protected:
    void SetUp() override {
        writeImperfectPair();
        state.options.noWorkfiles = 1;
        testing::internal::CaptureStdout();
        state.SetGroupNames("A", "B");
        ASSERT_TRUE(state.ReadNetworkSIF("a.sif", 0));
        ASSERT_TRUE(state.ReadNetworkSIF("b.sif", 1));
    }

    // Returns what Init printed.
    std::string start() {
        bool started = state.Init(solver);
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(started) << output;
        agent = new Agent(state.data, state.data.varMapping());
        solver.best = agent;
        return output;
    }

    void TearDown() override { delete agent; }

    ScopedTempDir dir;
    ProgramState state{nullptr};
    StubSolver solver;
    Agent* agent = nullptr;
};

TEST_F(StubRunTest, NoLimitMeansNeverDone) {
    start();
    EXPECT_EQ(solver.initCalls, 1);
    for (int i = 0; i < 50; ++i) {
        state.NextIteration();
        EXPECT_FALSE(state.IsDone());
    }
    EXPECT_EQ(state._iterations, 50u);
}

// The first iteration counts as an improvement, so five stagnant ones
// after it end the run at the sixth.
TEST_F(StubRunTest, MaxSameCountsIterationsWithoutImprovement) {
    state.options.maxSame = 5;
    start();
    for (unsigned i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        state.NextIteration();
        EXPECT_EQ(state.IsDone(), i == 6);
    }
}

TEST_F(StubRunTest, MaxIterCountsOnlyThisRun) {
    ASSERT_TRUE(state._ExecOneLine("ITERATIONS 250"));
    state.options.maxIterations = 100;
    start();
    EXPECT_FALSE(state.IsDone());
    while (state._iterations < 349) {
        state.NextIteration();
        ASSERT_FALSE(state.IsDone()) << state._iterations;
    }
    state.NextIteration();
    EXPECT_EQ(state._iterations, 350u);
    EXPECT_TRUE(state.IsDone());
}

TEST_F(StubRunTest, PrepareIsRecordedOnce) {
    start();
    EXPECT_TRUE(state.data.precalculated());
    testing::internal::CaptureStdout();
    state.SaveState("run.state");
    testing::internal::GetCapturedStdout();
    std::vector<std::string> recorded = linesStartingWith(readFile("run.state"), "PREPARE");
    EXPECT_EQ(recorded, std::vector<std::string>{"PREPARE"});
}

// Resumed at 195 with --logiter 50: every iteration up to 200 is logged, then
// only multiples of 50; the time column continues from the saved seconds.
TEST_F(StubRunTest, LogFollowsItsScheduleAcrossAResume) {
    ASSERT_TRUE(state._ExecOneLine("ITERATIONS 195"));
    ASSERT_TRUE(state._ExecOneLine("RUNTIMESECS 1000"));
    state.options.logFile = "run.log";
    state.options.logIterations = 50;
    state.options.saveFile = "run.state";
    EXPECT_TRUE(contains(start(), "Opened log file 'run.log', logging every 50 iterations.\n"));
    while (state._iterations < 310) state.NextIteration();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(state.Shutdown());
    testing::internal::GetCapturedStdout();

    std::vector<std::string> logged = splitLines(readFile("run.log"));
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[0].substr(0, 14), "# Log opened: ");
    EXPECT_EQ(logged[1], "# Iteration\tGEDScore\tEC\tPairSumScore\tRawGED\tRawGEDPartial\tTimeSecs\tECu\tICS\tS3\tLCCS");
    std::vector<std::string> iterations;
    for (size_t i = 2; i < logged.size(); ++i) {
        std::vector<std::string> fields = splitFields(logged[i]);
        ASSERT_EQ(fields.size(), 11u) << logged[i];
        iterations.push_back(fields[0]);
        EXPECT_GE(std::stoul(fields[6]), 1000u);
    }
    EXPECT_EQ(iterations, (std::vector<std::string>{"195", "196", "197", "198", "199", "200", "250", "300"}));
}

TEST_F(StubRunTest, LogIterZeroDisablesTheLog) {
    state.options.logFile = "run.log";
    state.options.logIterations = 0;
    EXPECT_TRUE(contains(start(), "Logging disabled.\n"));
    state.NextIteration();
    EXPECT_FALSE(fileExists("run.log"));
}

// An empty pool has no best agent: no report, but the state is still saved,
// and the failed report makes the save a failure.
TEST_F(StubRunTest, AnEmptyPoolWritesNoReportButKeepsTheState) {
    start();
    solver.best = nullptr;
    state.options.saveFile = "run.state";
    testing::internal::CaptureStdout();
    state.NextIteration();
    EXPECT_FALSE(state.SaveData());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(contains(output, "ProgramState: No agent to report, results not written to 'run.state.txt'\n"));
    EXPECT_TRUE(contains(output, "State saved.\n"));
    EXPECT_FALSE(fileExists("run.state.txt"));
    EXPECT_TRUE(fileExists("run.state"));
}

namespace {
double fakeNow = 0.0;
double fakeClock() { return fakeNow; }
}  // namespace

// --maxsecs counts from the beginning of the run: reading and preparation
// use the limit too. The first round that ends past it stops the run.
TEST_F(StubRunTest, MaxSecsCountsFromTheBeginningOfTheRun) {
    struct Case {
        double preparedAt;
        double roundEndsAt;
        unsigned limit;
        bool done;
    };
    const Case cases[] = {
        {6.0, 6.5, 5, true},   // preparation alone outlasted the limit
        {2.0, 4.5, 5, false},
        {2.0, 5.0, 5, false},  // exactly at the limit is not past it
        {2.0, 5.5, 5, true},
        {60.0, 90.0, 0, false},
    };
    state.options.runClock.restart(fakeClock);
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roundEndsAt);
        fakeNow = 0.0;
        state.options.runClock.restart(fakeClock);
        state.options.maxSecs = c.limit;
        fakeNow = c.preparedAt;
        state.NextIteration();
        fakeNow = c.roundEndsAt;
        EXPECT_EQ(state.IsDone(), c.done);
    }
}

namespace {
// Builds its population in `seconds` of the test's clock.
class TimedSolver : public StubSolver {
public:
    void Init() override {
        StubSolver::Init();
        fakeNow += seconds;
    }
    double seconds = 0.0;
};
}  // namespace

// A time limit that passes before the search ran a round stops Init at the
// end of that step: nothing is opened or written, and the account names the
// steps with their seconds. Within the limit the run goes on to its search.
TEST(ProgramStateOutOfTime, StopsAtTheStepThatPassedTheLimitAndWritesNothing) {
    struct Case {
        const char* name;
        double readingEndsAt;
        double populationTakes;
        unsigned limit;
        bool ranOut;
        int populations;
        const char* lastStep;
    };
    const Case cases[] = {
        {"reading outlasted the limit", 6.0, 1.0, 5, true, 0, "  reading the inputs: 6.0 s\n"},
        {"the population outlasted it", 1.0, 6.0, 5, true, 1, "  building the first population: 6.0 s\n"},
        {"exactly at the limit", 1.0, 4.0, 5, false, 1, nullptr},
        {"no limit", 100.0, 100.0, 0, false, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        writeImperfectPair();
        ProgramState state(nullptr);
        TimedSolver solver;
        solver.seconds = c.populationTakes;
        state.options.noWorkfiles = 1;
        state.options.maxSecs = c.limit;
        state.options.saveFile = "run.state";
        state.options.logFile = "run.log";
        state.options.logIterations = 1;
        fakeNow = 0.0;
        state.options.runClock.restart(fakeClock);
        testing::internal::CaptureStdout();
        state.SetGroupNames("A", "B");
        ASSERT_TRUE(state.ReadNetworkSIF("a.sif", 0));
        ASSERT_TRUE(state.ReadNetworkSIF("b.sif", 1));
        fakeNow = c.readingEndsAt;
        const bool started = state.Init(solver);
        if (state.RanOutOfTime()) state.ReportOutOfTime();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(started) << output;
        EXPECT_EQ(state.RanOutOfTime(), c.ranOut);
        EXPECT_EQ(solver.initCalls, c.populations);
        EXPECT_EQ(fileExists("run.log"), !c.ranOut);
        if (!c.ranOut) continue;
        EXPECT_TRUE(contains(output, "Error: The time limit of 5 s ran out after ")) << output;
        EXPECT_TRUE(contains(output, "  reading the inputs: ")) << output;
        EXPECT_TRUE(contains(output, c.lastStep)) << output;
        // Only the inputs are there.
        EXPECT_EQ(directoryEntries("."), (std::vector<std::string>{"a.sif", "b.sif"}));
    }
}
