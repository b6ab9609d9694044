// Saving and resuming through the tolvar binary.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/DirectoryListing.h"
#include "main/RunFixtures.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestSupport.h"

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

// Drives the binary through save and resume, and judges it by exit code, messages and the files
// left behind. The state is a journal of text lines replayed from top to bottom: settings, groups,
// networks, PREPARE, then agents. The fixture makes one real state in a temporary directory; its
// tests resume that file, edit a copy of its text or write one by hand, and compare the result
// with the bytes kept in saved. The plain tests further down need other inputs or file names and
// set up their own directory. Paths are relative, so a ScopedTempDir must exist before anything is
// written.
class StateFileRun : public testing::Test {
protected:
    // A saved perfect alignment: resuming it runs no round.
    void SetUp() override {
        // The directory member is constructed before SetUp runs, so the networks land inside it.
        writePerfectPair();
        RunResult first = runTolvar(networkArgs({"--save", "perfect.state"}));
        // A fatal failure here keeps the test body from running, so no test works on a state that
        // was never saved.
        ASSERT_EQ(first.exitCode, 0) << first.output;
        saved = readFile("perfect.state");
    }

    ScopedTempDir dir;
    std::string saved;
};

TEST_F(StateFileRun, HoldsTheSettingsInputsAndAgentsInOrder) {
    std::vector<std::string> written = splitLines(saved);
    // The fixed part is 42 lines: two counters, 36 settings, then the groups, two networks and
    // PREPARE. The check also guards the indexing below. A new setting shifts the positions used
    // here and the line number expected in SettingsAfterPrepareAreRefused.
    ASSERT_GT(written.size(), 2u + 36u + 4u);
    EXPECT_EQ(written[0], "ITERATIONS 0");
    EXPECT_EQ(written[1].substr(0, 12), "RUNTIMESECS ");
    EXPECT_EQ(linesStartingWith(saved, "V ").size(), 36u);
    for (size_t i = 2; i < 38; ++i) EXPECT_EQ(written[i].substr(0, 2), "V ") << written[i];
    EXPECT_EQ(written[2], "V weightPairsum 0");
    EXPECT_EQ(written[37], "V islands_maxIslandsPerZone 40");
    EXPECT_EQ(std::vector<std::string>(written.begin() + 38, written.begin() + 42),
              (std::vector<std::string>{"GRPN A B", "NTWSIF 0 a.sif", "NTWSIF 1 b.sif", "PREPARE"}));
    // Three lines per agent; the AGENT line ends with a blank.
    std::vector<std::string> agents(written.begin() + 42, written.end());
    // Zero agents would pass the division by three below and leave the loop with nothing to check.
    ASSERT_FALSE(agents.empty());
    // Whole groups of three keep i + 1 and i + 2 inside the vector.
    ASSERT_EQ(agents.size() % 3, 0u);
    for (size_t i = 0; i < agents.size(); i += 3) {
        EXPECT_EQ(agents[i], "AGENT 1 2 3 0 0 0 0 ");
        EXPECT_EQ(agents[i + 1], "AGENT_LIFE 0");
        EXPECT_EQ(agents[i + 2], "AGENT_HEALTH 50");
    }
}

// Save, resume without a round, save again: the same journal.
TEST_F(StateFileRun, ResumeWithoutARoundSavesTheSameState) {
    // Without --save the result goes back into the resumed file, which is why perfect.state is
    // read again below. The run time is left out of the comparison because it differs from run to
    // run.
    RunResult resumed = runTolvar({"--resume", "perfect.state", "--threads", "2", "--no-workfiles"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_TRUE(contains(resumed.output, "ProgramState: Loading state 'perfect.state'\n"));
    EXPECT_TRUE(contains(resumed.output, "=== Loaded state ===\n"));
    EXPECT_FALSE(contains(resumed.output, "State prepared and ready to go!"));
    EXPECT_FALSE(contains(resumed.output, "Failed to exec"));
    EXPECT_EQ(withoutRuntime(readFile("perfect.state")), withoutRuntime(saved));
}

TEST_F(StateFileRun, ConfigBeatsTheSavedSetting) {
    // The result goes to a second file, so the old value and the new one can both be checked.
    RunResult resumed = runTolvar({"--resume", "perfect.state", "--save", "again.state", "--threads", "2",
                                   "--no-workfiles", "--config", "maxHealthDrop=7"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    // Shows that the saved value was 100, so the 7 in the new state can only come from --config.
    EXPECT_EQ(linesStartingWith(saved, "V maxHealthDrop "), std::vector<std::string>{"V maxHealthDrop 100"});
    EXPECT_EQ(linesStartingWith(readFile("again.state"), "V maxHealthDrop "),
              std::vector<std::string>{"V maxHealthDrop 7"});
}

// Failing lines are reported with their number and skipped.
TEST_F(StateFileRun, FailingLinesAreReportedAndSkipped) {
    writeFile("hand.state",
              "\xEF\xBB\xBF"  // a byte-order mark, skipped
              "ITERATIONS 5\n"
              "AGENT_LIFE 3\n"
              "V noSuchKey 1\n"
              "GRPN A B\n"
              "NTWSIF 0 a.sif\n"
              "NTWSIF 1 b.sif\n"
              "FUTURE_WORD 2\n"  // a command of another version
              "PREPARE\n"
              "AGENT 1 2 3 0 0 0 \n"
              "AGENT_HEALTH 9\n"
              "AGENT 1 2 3 0 0 0 0 \n"
              "AGENT_LIFE 4\n"
              "AGENT_HEALTH 0,5\n"
              "AGENT_HEALTH 1e-400\n");
    RunResult result = runTolvar(
        {"--resume", "hand.state", "--save", "out.state", "--pop", "4", "--threads", "2", "--no-workfiles"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Where a reader gives its own reason, it is joined with the ProgramState line in one string,
    // so the reason must come directly before the line it explains.
    const char* expected[] = {
        "ProgramState: Failed to exec \"AGENT_LIFE 3\" (line 2)\n",
        "UserSettings::unserialize(): Unknown variable noSuchKey = 1\nProgramState: Failed to exec \"V noSuchKey 1\" (line 3)\n",
        "ProgramState: Failed to exec \"FUTURE_WORD 2\" (line 7)\n",
        "AgentMgr::unserialize: ERROR: 6 nodes in mapping, but should be 7!\n"
        "ProgramState: Failed to exec \"AGENT 1 2 3 0 0 0 \" (line 9)\n",
        // With no agent accepted yet, the health line of the rejected one fails too.
        "ProgramState: Failed to exec \"AGENT_HEALTH 9\" (line 10)\n",
        "Error: hand.state:13: AGENT_HEALTH: \"0,5\" is not a number\n"
        "ProgramState: Failed to exec \"AGENT_HEALTH 0,5\" (line 13)\n",
        "Error: hand.state:14: AGENT_HEALTH: \"1e-400\" is too small to tell from 0\n"
        "ProgramState: Failed to exec \"AGENT_HEALTH 1e-400\" (line 14)\n",
    };
    for (const char* text : expected) EXPECT_TRUE(contains(result.output, text)) << text;
    EXPECT_FALSE(contains(result.output, "(line 11)"));
    EXPECT_FALSE(contains(result.output, "(line 12)"));
    EXPECT_TRUE(contains(result.output, "=== Loaded state ===\n"));
    // The count of 5 shows that the line behind the byte-order mark was read, and that no round
    // was added to it.
    EXPECT_EQ(splitLines(readFile("out.state"))[0], "ITERATIONS 5");
    // A parser that stops at the comma reads "0,5" as 0, and 1e-400 underflows to 0 in a double.
    // Either would show up here as a health of 0.
    EXPECT_FALSE(contains(readFile("out.state"), "AGENT_HEALTH 0\n")) << "a refused health reached the pool";
}

// A damaged line that decides what the run reads or optimises stops the
// resume before anything is saved; skipping it would go on as another run.
TEST_F(StateFileRun, DamagedDecidingLinesRefuseTheResume) {
    struct Case {
        const char* replaced;  // a line of the saved state, or null to insert before GRPN
        const char* line;
    };
    // Misspelt words such as OBJECT or NTWSI must stop the resume, while FUTURE_WORD in the test
    // above is only skipped. Settings differ in the same way: a bad value for the known weightGED
    // refuses, the unknown noSuchKey does not. Group 2 does not exist, as A and B are 0 and 1.
    const Case cases[] = {
        {nullptr, "OBJECTIVE s4 0.3"},
        {nullptr, "OBJECTIVE"},
        {nullptr, "OBJECTIVE s3 nan"},
        {nullptr, "OBJECTIVE s3 2"},
        {nullptr, "OBJECTIVE s3 -0.5"},
        {nullptr, "OBJECTIVE s3 0.3 junk"},
        {nullptr, "OBJECTIVE S3 0.3"},
        {nullptr, "OBJECT"},
        {nullptr, "objective s3"},
        {"V weightGED 1", "V weightGED abc"},
        {"V weightGED 1", "V weightGED"},
        {"GRPN A B", "GRPN AB"},
        {"NTWSIF 1 b.sif", "NTWSIF 2 b.sif"},
        {"NTWSIF 1 b.sif", "NTWSIF b.sif"},
        {"NTWSIF 1 b.sif", "NTWSIF 1 missing.sif"},
        {"NTWSIF 1 b.sif", "NTWSI 1 b.sif"},
        {"NTWSIF 1 b.sif", "SEQSIM 2 sim.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = splitLines(saved);
        // Index of the line to replace, or of GRPN when the case inserts one.
        size_t at = 0;
        while (at < lines.size() && lines[at] != (c.replaced ? c.replaced : "GRPN A B")) ++at;
        // A case whose line is not in the saved state stops the test here instead of writing past
        // the end.
        ASSERT_LT(at, lines.size());
        // Both branches leave the damaged line at index at, since an insertion pushes GRPN one
        // down.
        if (c.replaced) lines[at] = c.line;
        else lines.insert(lines.begin() + long(at), c.line);
        std::string edited;
        for (const std::string& line : lines) edited += line + "\n";
        writeFile("edited.state", edited);
        RunResult result = runTolvar({"--resume", "edited.state", "--threads", "2", "--no-workfiles"});
        EXPECT_EQ(result.exitCode, 1) << result.output;
        const std::string number = std::to_string(at + 1);
        // One string covers both messages, so the refusal must follow the failed line directly and
        // name the same number.
        EXPECT_TRUE(contains(result.output, "ProgramState: Failed to exec \"" + std::string(c.line) + "\" (line " +
                                                number + ")\nError: edited.state:" + number +
                                                ": this line decides what the run reads or optimises: resume "
                                                "refused, the state file is left as it is\n"))
            << result.output;
        EXPECT_FALSE(contains(result.output, "Loaded state"));
        // No --save is given, so a resume that went on would have written its result over this
        // very file.
        EXPECT_EQ(readFile("edited.state"), edited);
        EXPECT_FALSE(fileExists("edited.state.txt"));
    }
}

// A hand-edited settings line after PREPARE would reshape what the prepared
// tables mean; it is refused and the prepared settings stay.
TEST_F(StateFileRun, SettingsAfterPrepareAreRefused) {
    std::string edited = saved;
    edited.insert(edited.find("PREPARE\n") + 8, "V varGroup 1\n");
    writeFile("edited.state", edited);
    RunResult result =
        runTolvar({"--resume", "edited.state", "--save", "out.state", "--threads", "2", "--no-workfiles"});
    // Unlike the damaged lines of the test above, a late setting does not end the run: it is
    // reported, and the resume goes on with the value read before PREPARE.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output,
                         "ProgramState: Setting \"varGroup 1\" comes after PREPARE and is ignored\n"
                         "ProgramState: Failed to exec \"V varGroup 1\" (line 43)\n"))
        << result.output;
    EXPECT_EQ(linesStartingWith(readFile("out.state"), "V varGroup "), std::vector<std::string>{"V varGroup 0"});
}

TEST_F(StateFileRun, AStateWithoutAgentsNeedsAcceptEmpty) {
    // The agents come last in the journal, so cutting at the first AGENT line keeps all settings,
    // inputs and PREPARE.
    std::string noAgents = saved.substr(0, saved.find("AGENT "));
    writeFile("empty.state", noAgents);
    std::vector<std::string> args = {"--resume", "empty.state", "--threads", "2", "--no-workfiles"};
    RunResult refused = runTolvar(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(contains(refused.output,
                         "Error: Empty state (use --accept-empty to load it anyway if this is intended)\n"));
    // The refusal must not write, also because the second run below starts from the same file.
    EXPECT_EQ(readFile("empty.state"), noAgents);

    args.push_back("--accept-empty");
    RunResult accepted = runTolvar(args);
    EXPECT_EQ(accepted.exitCode, 0) << accepted.output;
    // The accepted run makes agents of its own and saves them into the file that had none.
    EXPECT_FALSE(linesStartingWith(readFile("empty.state"), "AGENT ").empty());
}

TEST_F(StateFileRun, CreateStartsAMissingState) {
    // The networks are named on the command line because there is no state yet to supply them. The
    // new state takes the name given to --resume.
    RunResult created = runTolvar(networkArgs({"--resume", "new.state", "--create"}));
    EXPECT_EQ(created.exitCode, 0) << created.output;
    EXPECT_TRUE(contains(created.output, "=== Creating new state ===\n"));
    EXPECT_TRUE(fileExists("new.state"));
    EXPECT_TRUE(fileExists("new.state.txt"));
}

// A file that is there but cannot be read as a state is never replaced.
TEST_F(StateFileRun, CreateRefusesAnExistingUnreadableState) {
    const std::string binary("ITERATIONS 1\n\0\x01\x02", 16);
    writeFile("binary.state", binary);
    RunResult result = runTolvar(networkArgs({"--resume", "binary.state", "--create"}));
    EXPECT_EQ(result.exitCode, 1) << result.output;
    // Compared as a whole, so a second message on the error stream fails the test too.
    EXPECT_EQ(result.errors, "ProgramState: binary.state:2: holds a NUL byte: not a text file, not read\n");
    EXPECT_TRUE(contains(result.output, "Error: --resume specified, but failed to load state"));
    EXPECT_EQ(readFile("binary.state"), binary);
}

// Saves that cannot complete leave the previous state file and report byte
// for byte, and the run exits 1.
TEST_F(StateFileRun, FailedSaveKeepsThePreviousFiles) {
    const std::string savedReport = readFile("perfect.state.txt");
    // Declared outside the block so that the result outlives the limit.
    RunResult result;
    {
        ScopedFileSizeLimit fullDisk(256);
        // Without a working limit the save would succeed and the test would say nothing about
        // failed ones.
        ASSERT_TRUE(fullDisk.active());
        result = runTolvar({"--resume", "perfect.state", "--threads", "2", "--no-workfiles"});
    }
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_TRUE(contains(result.output,
                         "ProgramState: FAILED to open file for writing: perfect.state\nProgramState: cause: File too large\n"));
    EXPECT_TRUE(contains(result.output, "Failed to open 'perfect.state.txt' for writing!\nProgramState: cause: File too large\n"));
    EXPECT_EQ(readFile("perfect.state"), saved);
    EXPECT_EQ(readFile("perfect.state.txt"), savedReport);
    // The full listing also catches a partly written temporary file left behind. The lock file is
    // expected to stay.
    EXPECT_EQ(directoryEntries(dir.path()),
              (std::vector<std::string>{"a.sif", "b.sif", "perfect.state", "perfect.state.alignment.tsv",
                                        "perfect.state.lock", "perfect.state.txt"}));
}

// Places that cannot take the results are found before any work is done.
TEST_F(StateFileRun, AnUnwritablePlaceStopsTheRunBeforeItStarts) {
    // A directory under the wanted name cannot be opened as a file for writing. The first blocks a
    // state file, the second only the alignment of x.state, whose state and report could be
    // written.
    ASSERT_EQ(mkdir("taken.state", 0755), 0);
    ASSERT_EQ(mkdir("x.state.alignment.tsv", 0755), 0);
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The last case has no message because it must succeed: --save decides where results go, so
    // the missing directory in the --resume path does not matter, and --create allows that state
    // to be absent.
    const Case cases[] = {
        {{"--save", "taken.state"}, "Error: The state file 'taken.state' cannot be written: Is a directory\n"},
        {{"--save", "missing/run.state"},
         "Error: The results report 'missing/run.state.txt' cannot be written: No such file or directory\n"},
        {{"--save", "x.state"}, "Error: The alignment file 'x.state.alignment.tsv' cannot be written: Is a directory\n"},
        {{"--save", "run.state", "--resume", "missing/run.state", "--create"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        RunResult result = runTolvar(networkArgs(c.args));
        if (!c.message) {
            EXPECT_EQ(result.exitCode, 0) << result.output;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_TRUE(contains(result.output, std::string(c.message) + "Something isn't right, exiting.")) << result.output;
        // The preparation step reports with this word, so its absence shows that the check came
        // first.
        EXPECT_FALSE(contains(result.output, "Prepare:"));
    }
    // The report beside the blocked state could have been written, yet a refused run must not
    // leave it alone there.
    EXPECT_FALSE(fileExists("taken.state.txt"));

    // With --no-save no state file is due, so nothing failed.
    RunResult unsaved = runTolvar(networkArgs({"--save", "taken.state", "--no-save"}));
    // The same blocked path as in the first case, this time without an error.
    EXPECT_EQ(unsaved.exitCode, 0) << unsaved.output;
}

// A worker thread the system refuses ends the run before the state is read
// or anything written.
TEST_F(StateFileRun, ARefusedWorkerThreadEndsTheRunBeforeAnyWork) {
    const std::string report = readFile("perfect.state.txt");
    // SDL reads this variable when it creates a thread, and the binary inherits it from the test
    // process.
    setenv("SDL_THREAD_STACK_SIZE", "1000000000000000", 1);  // more than any address space
    RunResult result = runTolvar({"--resume", "perfect.state", "--threads", "2", "--no-workfiles"});
    // Cleared before the checks, so that a failing one cannot leave it set for runs started by
    // later tests.
    unsetenv("SDL_THREAD_STACK_SIZE");
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_TRUE(contains(result.output, "ThreadPool ERROR: Failed to start thread! Worker #1: ")) << result.output;
    EXPECT_TRUE(contains(result.output, "Error: The worker threads could not be started, nothing done and nothing "
                                        "saved\nSomething isn't right, exiting."));
    // Loading announces itself with this text, so its absence shows that the state was not even
    // opened for reading.
    EXPECT_FALSE(contains(result.output, "Loading state"));
    EXPECT_EQ(readFile("perfect.state"), saved);
    EXPECT_EQ(readFile("perfect.state.txt"), report);
}

// Without --save or --resume the state is named after the time of the save,
// and the report and the alignment after the state.
TEST(StateFileNames, WithoutANameTheStateIsNamedAfterTheTime) {
    ScopedTempDir dir;
    writePerfectPair();
    RunResult result = runTolvar(networkArgs({}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> entries = directoryEntries(dir.path());
    // The two networks, the state, its alignment and its report. The check also guards the
    // indexing below.
    ASSERT_EQ(entries.size(), 5u);
    const std::string& state = entries[0];  // digits sort before the letters of a.sif
    unsigned year, month, day, hour, minute, second;
    // Room for the 15 characters that the scan may store, and the terminator.
    char rest[16] = "";
    // Seven conversions are six numbers and the remainder. A name like 2001-02-03_04-05-06.state
    // leaves ".state" in rest; anything between the seconds and the extension would end up there
    // too and fail the comparison.
    EXPECT_EQ(sscanf(state.c_str(), "%4u-%2u-%2u_%2u-%2u-%2u%15s", &year, &month, &day, &hour, &minute, &second,
                     rest),
              7)
        << state;
    EXPECT_STREQ(rest, ".state");
    EXPECT_EQ(entries[1], state + ".alignment.tsv");
    EXPECT_EQ(entries[2], state + ".txt");
    EXPECT_TRUE(contains(result.output, "ProgramState: Saving state to '" + state + "' ...\n"));
}

// The readers store the edges as forceUndirectedEdges stands when they run, so
// a --config value given later must not reach the state file: a resumed run
// would read the networks differently from the run that built the agents.
TEST(StateFileEdges, KeepTheDirectionsTheNetworksWereReadWith) {
    ScopedTempDir dir;
    writeFile("a.sif", "x d y\ny d z\n");
    writeFile("b.sif", "x d y\ny d z\nz d w\n");
    const std::string warning =
        "ProgramState: WARNING: forceUndirectedEdges stays 0: the networks were read with it "
        "(use --undirected when the state is created)\n";

    // The warning and the saved 0 belong together: the setting asked for 1, but the networks had
    // already been read as directed.
    RunResult fresh = runTolvar(networkArgs({"--config", "forceUndirectedEdges=1", "--save", "d.state"}));
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    EXPECT_TRUE(contains(fresh.output, warning)) << fresh.output;
    EXPECT_EQ(linesStartingWith(readFile("d.state"), "V forceUndirectedEdges "),
              std::vector<std::string>{"V forceUndirectedEdges 0"});

    // Resuming writes d.state again, so the check below looks at a new file and not at the one
    // from the first run.
    RunResult resumed = runTolvar({"--resume", "d.state", "--config", "forceUndirectedEdges=1", "--threads", "2",
                                   "--no-workfiles"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_TRUE(contains(resumed.output, warning)) << resumed.output;
    EXPECT_EQ(linesStartingWith(readFile("d.state"), "V forceUndirectedEdges "),
              std::vector<std::string>{"V forceUndirectedEdges 0"});

    // This option takes effect before the networks are read, so 1 is what they were read with; it
    // is saved without a warning.
    RunResult undirected = runTolvar(networkArgs({"--undirected", "--save", "u.state"}));
    ASSERT_EQ(undirected.exitCode, 0) << undirected.output;
    EXPECT_FALSE(contains(undirected.output, "forceUndirectedEdges stays")) << undirected.output;
    EXPECT_EQ(linesStartingWith(readFile("u.state"), "V forceUndirectedEdges "),
              std::vector<std::string>{"V forceUndirectedEdges 1"});
}

// The usual way to run on and on: the same command line each time, inputs
// included, with --resume --create. A BLAST file named both there and in the
// state must not be loaded twice.
TEST(StateFileInputs, RepeatingTheFirstCommandLineResumesTheRun) {
    ScopedTempDir dir;
    writePerfectPair();
    // The parts must agree: 3 names marked 1, 4 names marked 2, then 3 rows of 4 values.
    writeFile("m.blast", "3 4\n1 x\n1 y\n1 z\n2 x\n2 y\n2 z\n2 w\n\n"
                         "0 1 1 1\n1 0 1 1\n1 1 0 1\n");
    std::vector<std::string> args = networkArgs({"--blast", "m.blast", "--resume", "s.state", "--create"});
    RunResult created = runTolvar(args);
    ASSERT_EQ(created.exitCode, 0) << created.output;
    ASSERT_TRUE(contains(created.output, "=== Creating new state ===\n")) << created.output;

    // The second pass resumes a state that was itself saved by a resume, so a matrix line added on
    // each save would show.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        RunResult resumed = runTolvar(args);
        ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
        EXPECT_TRUE(contains(resumed.output, "ProgramState: BLAST matrix 'm.blast' is already loaded\n"));
        EXPECT_TRUE(contains(resumed.output, "=== Loaded state ===\n"));
        EXPECT_EQ(linesStartingWith(readFile("s.state"), "BLASTMTX "), std::vector<std::string>{"BLASTMTX m.blast"});
    }
}

// Edge-list and LEDA networks are recorded with their own words and read
// again by a resumed run.
TEST(StateFileFormats, EdgeListAndLedaNetworksAreReadAgainOnResume) {
    ScopedTempDir dir;
    // A triangle against a star of three edges has no perfect alignment. That matters because a
    // perfect one runs no round, and the last check needs one from each run.
    writeFile("a.el", "a1 a2\na2 a3\na3 a1\n");
    writeFile("b.gw", "LEDA.GRAPH\nstring\nshort\n-2\n4\n|{b1}|\n|{b2}|\n|{b3}|\n|{b4}|\n3\n"
                      "1 2 0 |{}|\n1 3 0 |{}|\n1 4 0 |{}|\n");
    const std::vector<std::string> common = {"--threads", "2", "--pop", "4", "--no-workfiles", "--maxiter", "1"};
    std::vector<std::string> args = {"--groups", "A", "B", "--el", "a.el", "A", "--gw", "b.gw", "B", "--save", "run.state"};
    args.insert(args.end(), common.begin(), common.end());
    RunResult first = runTolvar(args);
    ASSERT_EQ(first.exitCode, 0) << first.output << first.errors;
    // The short prefix collects network lines of either format, so an extra or repeated one would
    // fail the comparison.
    std::vector<std::string> inputs = linesStartingWith(readFile("run.state"), "NTW");
    EXPECT_EQ(inputs, (std::vector<std::string>{"NTWEL 0 a.el", "NTWGW 1 b.gw"}));

    // No network is named here, so the two reader messages below can only come from the lines in
    // the state.
    args = {"--resume", "run.state"};
    args.insert(args.end(), common.begin(), common.end());
    RunResult resumed = runTolvar(args);
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output << resumed.errors;
    EXPECT_TRUE(contains(resumed.output, "ReadEdgeList: a.el -> 3 connections (group 0)\n"));
    EXPECT_TRUE(contains(resumed.output, "ReadLEDA: b.gw -> 3 connections (group 1, undirected)\n"));
    // Each run is limited to one round, so number 2 shows that the count goes on from the saved
    // state.
    EXPECT_TRUE(contains(resumed.output, "Done round #2\n"));
}

// Runs without --save that start in the same second keep each other's files.
TEST(StateFileNames, RunsNamedAfterTheTimeKeepEachOthersFiles) {
    ScopedTempDir dir;
    writePerfectPair();
    // The equal seeds give equal runs, so only the number of files can show that one replaced
    // another. The counts hold even if the loop crosses into the next second.
    for (int run = 0; run < 3; ++run) ASSERT_EQ(runTolvar(networkArgs({"--seed", "1"})).exitCode, 0);
    unsigned states = 0, reports = 0, alignments = 0;
    for (const std::string& name : directoryEntries(dir.path())) {
        const auto endsWith = [&name](const std::string& end) {
            // The size is compared first, because the subtraction would wrap around for a name
            // shorter than the ending.
            return name.size() > end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
        };
        // Each match adds 1. The endings exclude one another: a name ending in ".state.txt" does
        // not end in ".state", so no file is counted twice.
        states += endsWith(".state");
        reports += endsWith(".state.txt");
        alignments += endsWith(".state.alignment.tsv");
    }
    EXPECT_EQ(states, 3u);
    EXPECT_EQ(reports, 3u);
    EXPECT_EQ(alignments, 3u);
}
