// Whole seeded runs on generated inputs, compared with the state files and
// reports recorded in tests/main/golden: a change that alters what tolvar
// computes shows here. scripts/update-golden.sh records them anew.
#include <gtest/gtest.h>

#include <cstdlib>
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

// One row of the table: what to generate and how to run on it. The three flags are each used
// twice, in the test body to write the input file and in goldenArgs to name it on the command
// line, so the two places must stay in step. The round count stands last with a default so that
// most rows can leave it out.
struct GoldenCase {
    const char* name;
    GeneratedPairShape shape;
    bool signatures;
    bool blast;
    bool similarity;
    std::vector<std::string> options;
    // An annealer's round is two million moves: a few show its path.
    int rounds = 15;
};

// The pool size, seed and thread count are the same for all cases, since the recorded files hold
// only for these settings: changing one calls for recording them all again.
std::vector<std::string> goldenArgs(const GoldenCase& c) {
    std::vector<std::string> args = {"--groups", "A",  "B",      "--sif",     "a.sif", "A",    "--sif",
                                     "b.sif",    "B",  "--pop",  "16",        "--maxiter", std::to_string(c.rounds), "--seed",
                                     "1234",     "--threads", "2", "--no-workfiles", "--save", "run.state"};
    if (c.signatures) args.insert(args.end(), {"--grsig", "a.sigs", "A", "--grsig", "b.sigs", "B"});
    if (c.blast) args.insert(args.end(), {"--blast", "pair.blast"});
    if (c.similarity) args.insert(args.end(), {"--seqsim", "sim.txt", "A"});
    args.insert(args.end(), c.options.begin(), c.options.end());
    return args;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The case name is appended directly, so the trailing slash is needed.
const std::string kGoldenDir = std::string(TOLVAR_SOURCE_DIR) + "/tests/main/golden/";

}  // namespace

TEST(GoldenRun, SeededRunsReproduceTheRecordedStateAndReport) {
    // A name is also the stem of the two recorded files, so it must be unique, and renaming a case
    // needs its files renamed too. The shape {40, 8, false} reads as 40 proteins per network, 8
    // pairs named alike, mutual links only.
    const GoldenCase cases[] = {
        {"undirected-prematched", {40, 8, false}, false, false, false, {}},
        {"directed", {40, 0, true}, false, false, false, {"--no-prematch"}},
        {"directed-read-undirected-signatures", {40, 6, true}, true, false, false, {"--undirected"}},
        {"undirected-blast", {40, 0, false}, false, true, false, {"-c", "weightPairsum=1"}},
        {"directed-prematched-similarity", {40, 5, true}, false, false, true, {"-c", "weightSeqSim=0.5"}},
        {"undirected-every-input",
         {40, 4, false},
         true,
         true,
         true,
         {"--no-prematch", "-c", "weightPairsum=0.5", "-c", "weightGraphlets=0.2", "-c", "weightNodeDist=0.1"}},
        {"undirected-similarity-s3", {40, 0, false}, false, false, true, {"--no-prematch", "--objective", "s3", "--algo", "colony"}},
        {"directed-signatures-anneal", {40, 3, true}, true, false, true, {"--algo", "anneal"}, 2},
        {"undirected-anneal-s3",
         {40, 0, false},
         false,
         false,
         true,
         {"--no-prematch", "--algo", "anneal", "--objective", "s3"},
         2},
        {"undirected-islands-s3", {40, 0, false}, true, false, true, {"--no-prematch", "--islands", "3", "--objective", "s3"}, 4},
        {"directed-islands", {40, 0, true}, false, true, false, {"--no-prematch", "--islands", "2:1"}, 3},
    };
    // Only the presence of the variable counts: set to "0" or to nothing, it still records.
    const bool update = getenv("TOLVAR_UPDATE_GOLDEN") != nullptr;
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, because all cases use the same file names.
        ScopedTempDir dir;
        writeGeneratedPair(c.shape);
        if (c.signatures) writeGeneratedSignatures(c.shape);
        if (c.blast) writeGeneratedBlast(c.shape);
        if (c.similarity) writeGeneratedSimilarity(c.shape);
        RunResult run = runTolvar(goldenArgs(c));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // The newline closes the number: without it, a limit of 2 would also be met by "Done round
        // #20".
        ASSERT_TRUE(contains(run.output, "Done round #" + std::to_string(c.rounds) + "\n")) << run.output;
        // The state passes through withoutRuntime both when recorded and when compared, while the
        // report is taken as it was written.
        const std::string state = joinLines(withoutRuntime(readFile("run.state")));
        const std::string report = readFile("run.state.txt");
        const std::string stateFile = kGoldenDir + c.name + ".golden-state";
        const std::string reportFile = kGoldenDir + c.name + ".golden-report";
        // Recording comes after the assertions above, so a failed run never replaces a recorded
        // file.
        if (update) {
            testsupport::writeFile(stateFile, state);
            testsupport::writeFile(reportFile, report);
            continue;
        }
        EXPECT_EQ(readFile(stateFile), state);
        EXPECT_EQ(readFile(reportFile), report);
    }
}
