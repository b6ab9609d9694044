// The tolvar binary end to end: exit codes, the round lines and the stops.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "main/GeneratedInputs.h"
#include "main/RunFixtures.h"
#include "support/DirectoryListing.h"
#include "support/TestSupport.h"

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;

TEST(MainLoop, ExitCodesTellHowTheRunEnded) {
    ScopedTempDir dir;
    writeImperfectPair();
    struct Row {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* output;
    };
    const Row rows[] = {
        {"help", {}, 0, "KORVANT v0.1 -- Builtin help:\n"},
        {"bad option", {"--bogus"}, 2, "Run the program with no parameters for a quick help.\n\n"},
        {"missing state", networkArgs({"--resume", "absent.state"}), 1,
         "Error: --resume specified, but failed to load state (use --create to override)\n"
         "Something isn't right, exiting. Re-check your settings.\n"},
        {"settings refused", networkArgs({"--config", "varGroup=2"}), 1,
         "ERROR: ProgramState::Prepare() failed!\nSomething isn't right, exiting. Re-check your settings.\n"},
        {"normal end", networkArgs({"--maxiter", "1", "--save", "run.state"}), 0, "ProgramState: Shutdown complete.\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RunResult result = runTolvar(row.args);
        EXPECT_EQ(result.exitCode, row.exitCode) << result.output;
        EXPECT_TRUE(contains(result.output, row.output)) << result.output;
        EXPECT_EQ(result.errors, "");
    }
    // Failed starts write nothing.
    EXPECT_FALSE(fileExists("absent.state"));
    EXPECT_FALSE(fileExists("absent.state.txt"));
}

// --maxiter 2: exactly two rounds, each followed by the status of at most
// five agents of a pool of 18.
TEST(MainLoop, PrintsEachRoundAndItsFirstAgents) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult result = runTolvar(networkArgs({"--pop", "20", "--maxiter", "2", "--save", "run.state"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "starting bee colony optimization:\n"));
    std::vector<std::string> rounds;
    std::vector<unsigned> agentsPerRound;
    for (const std::string& line : splitLines(result.output)) {
        if (line.compare(0, 12, "Done round #") == 0) {
            rounds.push_back(line);
            agentsPerRound.push_back(0);
        } else if (!rounds.empty() && line.compare(0, 5, "GED: ") == 0) {
            SCOPED_TRACE(line);
            ++agentsPerRound.back();
            double ged, ec, ps, health;
            unsigned raw, partial, life;
            EXPECT_EQ(sscanf(line.c_str(), "GED: %lf, EC: %lf, PS: %lf, raw GED: [%u, %u], life: %u, health: %lf",
                             &ged, &ec, &ps, &raw, &partial, &life, &health),
                      7);
            EXPECT_LT(ec, 1.0);
        }
    }
    EXPECT_EQ(rounds, (std::vector<std::string>{"Done round #1", "Done round #2"}));
    for (unsigned count : agentsPerRound) {
        EXPECT_GE(count, 1u);
        EXPECT_LE(count, 5u);
    }
}

// Runs that end before their first round still write report and state: a
// perfect first agent, and a colony that cannot pick a parent because with
// every score term off the final scores are NaN.
TEST(MainLoop, RunsEndingBeforeARoundStillSave) {
    struct Row {
        const char* name;
        void (*writeNetworks)();
        std::vector<std::string> extra;
    };
    const Row rows[] = {
        {"perfect", writePerfectPair, {}},
        // Free edits score every mapping 0: no parent can be drawn by its share.
        {"colony gives up", writeImperfectPair,
         {"--config", "edgeAddedGEDScore=0", "--config", "edgeRemovedGEDScore=0", "--maxiter", "5"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedTempDir dir;
        row.writeNetworks();
        std::vector<std::string> extra = row.extra;
        extra.insert(extra.end(), {"--save", "run.state"});
        RunResult result = runTolvar(networkArgs(extra));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_FALSE(contains(result.output, "Done round #"));
        EXPECT_TRUE(contains(result.output, "Writing results to 'run.state.txt' ...\n"));
        EXPECT_TRUE(contains(result.output, "State saved.\nProgramState: Shutdown complete.\n"));
        EXPECT_TRUE(fileExists("run.state"));
        EXPECT_TRUE(fileExists("run.state.txt"));
    }
}

// --no-save writes only the report, at every autosave and at the end; the
// number of autosaves depends on time, so only the files left are checked.
TEST(MainLoop, NoSaveWritesOnlyTheReport) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult result = runTolvar(networkArgs({"--no-save", "--autosave", "1", "--maxiter", "3", "--save", "run.state"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(fileExists("run.state.txt"));
    EXPECT_FALSE(fileExists("run.state"));
    EXPECT_FALSE(contains(result.output, "Saving state"));
}

// --quiet drops the round lines and, into a pipe, the progress bars; the run
// still ends with its summary.
TEST(MainLoop, QuietPrintsNoRoundsAndNoBars) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult loud = runTolvar(networkArgs({"--maxiter", "3", "--save", "run.state"}));
    ASSERT_EQ(loud.exitCode, 0) << loud.output;
    EXPECT_TRUE(contains(loud.output, "\r["));
    RunResult quiet = runTolvar(networkArgs({"--quiet", "--maxiter", "3", "--save", "run.state"}));
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_FALSE(contains(quiet.output, "\r"));
    EXPECT_FALSE(contains(quiet.output, "Done round #"));
    EXPECT_FALSE(contains(quiet.output, "GED: "));
    EXPECT_TRUE(contains(quiet.output, "starting bee colony optimization:\n"));
    EXPECT_TRUE(contains(quiet.output, "ProgramState: Shutdown complete.\n"));
    EXPECT_TRUE(contains(quiet.output, "Measures of the best alignment (G1 = A):\n"));
    EXPECT_TRUE(contains(readFile("run.state.txt"), "## Iterations:             3\n"));
}

// timeout and batch schedulers end a job with SIGTERM: it saves like a first
// Ctrl-C, and the message stands on a line of its own after the round.
TEST(MainLoop, TerminationSavesLikeAFirstInterrupt) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        ScopedTempDir dir;
        writeImperfectPair();
        RunResult result =
            testsupport::runTolvarAndSignal(networkArgs({"--save", "run.state"}), "Done round #", {sig});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_TRUE(contains(result.output, "\nCaught exit signal... going to save state.\nProgramState: Shutdown...\n"))
            << result.output;
        EXPECT_TRUE(contains(result.output, "State saved.\n"));
        EXPECT_FALSE(contains(result.output, "Exit forced"));
        RunResult resumed = runTolvar({"--resume", "run.state", "--maxiter", "1", "--threads", "2", "--no-workfiles"});
        EXPECT_EQ(resumed.exitCode, 0) << resumed.output;
        EXPECT_TRUE(contains(resumed.output, "=== Loaded state ===\n"));
        EXPECT_FALSE(contains(resumed.output, "Failed to exec"));
    }
}

// Two interrupts at once end the process at once, without saving; what it
// printed before reaches a redirected output whole, line by line.
TEST(MainLoop, AForcedExitKeepsWhatWasPrinted) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult forced = testsupport::runTolvarToFileAndSignal(networkArgs({"--save", "run.state"}), "out.txt",
                                                             "Done round #3\n", {SIGINT, SIGTERM});
    EXPECT_EQ(forced.exitCode, 128 + SIGTERM) << forced.output;
    const std::vector<std::string> lines = splitLines(forced.output);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Option: groups");
    EXPECT_TRUE(contains(forced.output, "\nstarting bee colony optimization:\nDone round #1\n"));
    EXPECT_EQ(lines.back(), "Exit forced, state not saved, bye!");
    // The line before is a whole one of the rounds, not a buffer's cut.
    const std::string& last = lines[lines.size() - 2];
    EXPECT_TRUE(last.compare(0, 12, "Done round #") == 0 ||
                (last.compare(0, 5, "GED: ") == 0 && last.find(", health: ") != std::string::npos &&
                 last.back() != ' '))
        << last;
    EXPECT_FALSE(fileExists("run.state"));
    for (const std::string& name : directoryEntries(dir.path())) EXPECT_FALSE(contains(name, ".tmp-")) << name;
}

// Interrupts that arrive during a save (an autosave with an export) let it
// finish: no temporary file of the report, the alignment, the export or the
// state stays behind, and the run then stops and saves as after one.
TEST(MainLoop, InterruptsDuringASaveLeaveNoTemporaryFile) {
    ScopedTempDir dir;
    writeGeneratedPair({1500, 0, false});
    bool stoppedInSave = false;
    RunResult result = testsupport::runTolvarToFileAndSignal(
        networkArgs({"--no-prematch", "--autosave", "1", "--export", "out.graphml", "--save", "run.state"}),
        "out.txt", "Writing results to", {SIGINT, SIGTERM}, [&] {
            for (const std::string& name : directoryEntries(dir.path()))
                if (contains(name, ".tmp-")) stoppedInSave = true;
        });
    for (const std::string& name : directoryEntries(dir.path())) EXPECT_FALSE(contains(name, ".tmp-")) << name;
    // The stop may also land after the save, where the two end the process
    // at once.
    if (!stoppedInSave && result.exitCode == 128 + SIGTERM) return;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "Caught exit signal... going to save state.\n"));
    EXPECT_TRUE(contains(readFile("run.state"), "\nAGENT "));
    EXPECT_TRUE(contains(readFile("out.graphml"), "</graphml>"));
}
