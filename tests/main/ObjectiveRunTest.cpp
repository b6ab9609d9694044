// --objective and --seq-weight end to end: the state file keeps them, a
// resumed run keeps or changes them, and --score reports the values of the
// report.
#include <gtest/gtest.h>

#include <sstream>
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

// The triangle against the star, with similarities (group A first).
void writeImperfectPairWithSimilarities() {
    writeImperfectPair();
    // a1 is listed with two partners, 0.9 with b1 and 1 with b4, so its value depends on which of
    // them the alignment picks.
    writeFile("pairs.sim", "a1 b1 0.9\na2 b2 0.5\na3 b3 0.25\na1 b4 1\n");
}

// The extra words go after the network and similarity options. The similarity file is named by a
// relative path, so writeImperfectPairWithSimilarities must have run in the same directory first.
std::vector<std::string> similarityArgs(std::vector<std::string> extra) {
    std::vector<std::string> args = networkArgs({"--seqsim", "pairs.sim", "A"});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The value after `label` on the first line that starts with it.
std::string valueAfter(const std::string& text, const std::string& label) {
    const std::vector<std::string> lines = linesStartingWith(text, label);
    // "(none)" tells a missing label from a label with nothing after it. Two missing labels would
    // compare equal, so callers also check against "(none)".
    return lines.empty() ? "(none)" : lines[0].substr(label.size());
}

TEST(ObjectiveRun, TheStateKeepsTheObjectiveAndTheCommandLineWins) {
    ScopedTempDir dir;
    writeImperfectPairWithSimilarities();
    RunResult first = runTolvar(similarityArgs({"--objective", "s3", "--seq-weight", "0.25", "--maxiter", "2",
                                                "--save", "run.state"}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Comparing the whole list also proves that the state holds exactly one OBJECTIVE line.
    EXPECT_EQ(linesStartingWith(readFile("run.state"), "OBJECTIVE "), std::vector<std::string>{"OBJECTIVE s3 0.25"});
    EXPECT_NE(valueAfter(readFile("run.state.txt"), "## Objective (s3):"), "(none)");

    struct Case {
        std::vector<std::string> options;
        const char* savedLine;
        const char* reportLabel;
    };
    // The cases form a chain, as each resumed run writes its state back to run.state for the next.
    // The second changes only the objective and keeps 0.25; the third changes only the weight and
    // still finds the ec saved by the second. Reordering them breaks the expected lines.
    const Case cases[] = {
        {{}, "OBJECTIVE s3 0.25", "## Objective (s3):"},
        {{"--objective", "ec"}, "OBJECTIVE ec 0.25", "## Objective (ec):"},
        {{"--seq-weight", "0.5"}, "OBJECTIVE ec 0.5", "## Objective (ec):"},
    };
    for (const Case& resumed : cases) {
        // Neither --save nor --seqsim is given: the run saves to the file it resumed, and the
        // similarity file that a weight of 0.5 needs comes from the state's own lines.
        std::vector<std::string> args = {"--resume", "run.state", "--maxiter", "1", "--threads", "2"};
        args.insert(args.end(), resumed.options.begin(), resumed.options.end());
        SCOPED_TRACE(resumed.savedLine);
        RunResult result = runTolvar(args);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        // Loading goes on past a state line that fails, so exit code 0 alone would not reveal one.
        EXPECT_FALSE(contains(result.output, "Failed to exec")) << result.output;
        EXPECT_EQ(linesStartingWith(readFile("run.state"), "OBJECTIVE "), std::vector<std::string>{resumed.savedLine});
        EXPECT_NE(valueAfter(readFile("run.state.txt"), resumed.reportLabel), "(none)");
    }
}

TEST(ObjectiveRun, AnAnnealerRecalibratesOnlyWhenTheObjectiveChanged) {
    ScopedTempDir dir;
    writeImperfectPair();
    // This run only supplies a state saved under s3; its own ANNEAL line is dropped below, so that
    // the handwritten one is the only one in the file.
    ASSERT_EQ(runTolvar(networkArgs({"--algo", "anneal", "--objective", "s3", "--maxiter", "1", "--save",
                                     "run.state"}))
                  .exitCode,
              0);
    std::string saved;
    for (const std::string& line : splitLines(readFile("run.state")))
        if (line.compare(0, 7, "ANNEAL ") != 0) saved += line + "\n";
    // Far warmer than any warming up on costs of 0 to 1.
    writeFile("hand.state", saved + "ANNEAL 1000 0.125\n");
    // No objective is named, so the saved s3 stands and the annealer must take up the temperatures
    // from the file.
    RunResult kept = runTolvar({"--resume", "hand.state", "--algo", "anneal", "--maxiter", "1"});
    EXPECT_TRUE(contains(kept.output, "Annealer: going on cooling from 1000 to 0.125 over ")) << kept.output;
    // Written afresh because a resumed run saves over the file it was given.
    writeFile("hand.state", saved + "ANNEAL 0.5 0.125\n");
    // The state says s3 and the command line ec, so the saved temperatures belong to another cost
    // and must not be continued.
    RunResult changed = runTolvar({"--resume", "hand.state", "--algo", "anneal", "--maxiter", "1", "--objective", "ec"});
    EXPECT_TRUE(contains(changed.output, "Annealer: temperature from ")) << changed.output;
}

TEST(ObjectiveRun, ScoreGivesTheReportsValues) {
    ScopedTempDir dir;
    writeImperfectPairWithSimilarities();
    // Both runs need the same objective and weight, or their objective values would not be
    // comparable.
    const std::vector<std::string> objective = {"--objective", "s3", "--seq-weight", "0.25"};
    std::vector<std::string> search = similarityArgs({"--maxiter", "2", "--save", "run.state", "--seed", "5"});
    search.insert(search.end(), objective.begin(), objective.end());
    ASSERT_EQ(runTolvar(search).exitCode, 0);
    // Scoring reads the alignment the search wrote beside its state. Saving under another name
    // keeps the search's report in place for the comparison.
    std::vector<std::string> score = similarityArgs({"--score", "run.state.alignment.tsv", "--save", "scored.state"});
    score.insert(score.end(), objective.begin(), objective.end());
    RunResult scored = runTolvar(score);
    ASSERT_EQ(scored.exitCode, 0) << scored.output;
    const std::string report = readFile("run.state.txt");
    for (const char* label : {"Objective (s3):", "Mean similarity:", "S3:", "EC:"}) {
        SCOPED_TRACE(label);
        // The report puts "## " before each label and the program's output does not. Labels match
        // only at the start of a line, so "S3:" cannot pick up the "Objective (s3):" line.
        const std::string value = valueAfter(report, std::string("## ") + label);
        EXPECT_NE(value, "(none)");
        // The values are compared as text, so digits and spacing must agree as well.
        EXPECT_EQ(valueAfter(scored.output, label), value);
    }
}

// Without a similarity file there is no mean similarity to tell: a 0 in the
// report, the summary or the export's graph attributes would read as measured.
TEST(ObjectiveRun, MeanSimilarityOnlyWithASimilarityFile) {
    ScopedTempDir dir;
    // The similarity file exists in both passes; only the option that names it differs.
    writeImperfectPairWithSimilarities();
    for (bool withSimilarity : {false, true}) {
        SCOPED_TRACE(withSimilarity ? "with similarities" : "without");
        const std::vector<std::string> options = {"--objective", "s3", "--maxiter", "1", "--save", "run.state",
                                                  "--export", "run.graphml"};
        RunResult result = runTolvar(withSimilarity ? similarityArgs(options) : networkArgs(options));
        ASSERT_EQ(result.exitCode, 0) << result.output;
        const std::string report = readFile("run.state.txt");
        const std::string exported = readFile("run.graphml");
        // The objective must appear in both passes, which shows that a missing mean similarity is
        // not just an empty report or export.
        EXPECT_NE(valueAfter(report, "## Objective (s3):"), "(none)");
        EXPECT_TRUE(contains(exported, "attr.name=\"Objective (s3)\""));
        EXPECT_EQ(contains(report, "Mean similarity:"), withSimilarity) << report;
        EXPECT_EQ(contains(result.output, "Mean similarity:"), withSimilarity) << result.output;
        EXPECT_EQ(contains(exported, "attr.name=\"Mean similarity\""), withSimilarity) << exported;
    }
}

TEST(ObjectiveRun, UnusableChoicesAreRefused) {
    ScopedTempDir dir;
    writeImperfectPair();
    struct Case {
        std::vector<std::string> options;
        const char* message;
    };
    // The escape \264 is the single byte 0xB4, not a UTF-8 sequence, and the match is made byte by
    // byte. In the last case 0.5 is a valid weight, refused only because networkArgs is given no
    // --seqsim here.
    const Case cases[] = {
        {{"--objective", "ics"}, "Error: option \264objective\264: Unknown objective \"ics\" (ged, ec or s3)"},
        {{"--seq-weight", "1.5"}, "is out of range (0 to 1)"},
        {{"--seq-weight", "half"}, "Error: Option \"seq-weight\": \"half\" is not a number"},
        {{"--seq-weight", "0.5"}, "Settings: ERROR: --seq-weight needs a similarity file (--seqsim)"},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.message);
        RunResult result = runTolvar(networkArgs(refused.options));
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(contains(result.output, refused.message)) << result.output;
    }
}

// The colony searches the objective too: a seeded run under s3 logs a falling
// cost and ends with a higher S3 than its first population's.
TEST(ObjectiveRun, TheColonyRaisesS3OverItsRounds) {
    ScopedTempDir dir;
    writeGeneratedPair({80, 0, false});
    // The fixed seed and the single thread go together: with more threads, the order of work could
    // vary between runs.
    RunResult run = runTolvar({"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B", "--no-prematch",
                               "--no-workfiles", "--threads", "1", "--pop", "40", "--algo", "colony", "--objective",
                               "s3", "--seed", "1", "--maxiter", "40", "--logfile", "run.log", "--save", "run.state"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> rows;
    for (const std::string& line : splitLines(readFile("run.log")))
        if (!line.empty() && line[0] != '#')
            rows.push_back(line);
    // The first and last rows are compared below, so they must exist and be different rows.
    ASSERT_GE(rows.size(), 2u);
    // Columns: ... ECu ICS S3 LCCS Objective.
    auto field = [](const std::string& row, size_t fromEnd) {
        std::istringstream in(row);
        std::vector<double> values;
        for (double value; in >> value;)
            values.push_back(value);
        // Counting from the end, 0 is Objective and 2 is S3: in a row of 12 values, 2 picks index
        // 9. The size check keeps the unsigned subtraction from wrapping. If both rows are too
        // short, both give -1 and the strict comparisons fail.
        return values.size() > fromEnd ? values[values.size() - 1 - fromEnd] : -1.0;
    };
    // The objective column holds a cost, so better means lower here, while S3 itself must rise.
    EXPECT_LT(field(rows.back(), 0), field(rows.front(), 0)) << rows.front() << "\n" << rows.back();
    EXPECT_GT(field(rows.back(), 2), field(rows.front(), 2)) << rows.front() << "\n" << rows.back();
}

}  // namespace
