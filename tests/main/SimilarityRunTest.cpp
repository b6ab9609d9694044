// The similarity file end to end: a search tool's tabular output read as it
// comes, and lines naming proteins no network has skipped without changing
// the alignment.
#include <gtest/gtest.h>

#include <algorithm>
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

// Runs the binary on one generated pair of networks, with the generated similarity text rewritten
// by a helper before it is passed on. Networks and similarities come from the same shape, so their
// protein names agree. withUnknownLines feeds the first test, which compares two whole runs;
// tabularFrom feeds the second, which checks the messages, the saved SEQSIM line and a resume.
// Each test writes its inputs into a fresh temporary directory before the first run, as runArgs
// names them by relative path.
const GeneratedPairShape kShape = {40, 0, false};

std::vector<std::string> runArgs(const std::string& similarityFile, const std::string& state,
                                  std::vector<std::string> extra = {}) {
    // The seed is fixed, so two runs that differ only in their similarity file can be compared
    // byte for byte.
    std::vector<std::string> args = {"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B",
                                     "--seqsim", similarityFile, "A", "--objective", "s3", "--no-prematch",
                                     "--algo", "colony", "--pop", "16", "--maxiter", "3", "--seed", "77", "--threads", "2",
                                     "--save", state};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The generated similarity file with a line naming an unknown protein after
// every ninth, in either column: a tenth of the lines.
std::string withUnknownLines(const std::string& text) {
    std::istringstream lines(text);
    std::string result;
    unsigned count = 0;
    for (std::string line; std::getline(lines, line);) {
        result += line + "\n";
        if (++count % 9 == 0)
            result += count % 2 ? "OTHER" + std::to_string(count) + " b1 0.5\n" : "a1 OTHER" + std::to_string(count) + " 0.5\n";
    }
    return result;
}

TEST(SimilarityRun, LinesOfUnknownProteinsLeaveTheAlignmentAsItIs) {
    ScopedTempDir dir;
    writeGeneratedPair(kShape);
    writeGeneratedSimilarity(kShape);
    const std::string text = readFile("sim.txt");
    writeFile("unknown.txt", withUnknownLines(text));

    RunResult plain = runTolvar(runArgs("sim.txt", "plain.state"));
    ASSERT_EQ(plain.exitCode, 0) << plain.output << plain.errors;
    RunResult skipping = runTolvar(runArgs("unknown.txt", "skipping.state"));
    ASSERT_EQ(skipping.exitCode, 0) << skipping.output << skipping.errors;

    // The reports are compared, not the states: a state records the name of its similarity file,
    // which differs here.
    EXPECT_EQ(readFile("skipping.state.txt"), readFile("plain.state.txt"));
    const unsigned known = unsigned(std::count(text.begin(), text.end(), '\n'));
    // The rounding down matches the helper, which adds nothing after an incomplete group of nine:
    // 100 lines would give 11 of 111.
    const unsigned unknown = known / 9;
    EXPECT_NE(skipping.errors.find("ReadSEQSIMMatrix: unknown.txt: " + std::to_string(unknown) + " of " +
                                   std::to_string(known + unknown) + " lines skipped: they name proteins no network has"),
              std::string::npos)
        << skipping.errors;
}

// Hits in both directions, with FASTA identifiers, a hit within one network
// and one above the e-value cut, as an all-against-all search gives them.
std::string tabularFrom(const std::string& text) {
    std::istringstream lines(text);
    std::string result = "# BLASTP 2.12.0+\n# Fields: query id, subject id, ...\n";
    // Twelve tab-separated columns; only the names, the e-value and the bit score vary.
    auto hit = [&result](const std::string& query, const std::string& subject, const char* evalue, double bits) {
        result += query + "\t" + subject + "\t42.0\t120\t60\t2\t1\t120\t3\t122\t" + evalue + "\t" + std::to_string(bits) + "\n";
    };
    for (std::string a, b, similarity; lines >> a >> b >> similarity;) {
        // A similarity of 0.5 gives 450 bits this way and 440 in the reverse hit, so the two
        // directions disagree on the score. Both e-values lie far below the 1e-10 cut used by the
        // test.
        hit("sp|" + a + "|" + a + "_YEAST", b, "1e-20", std::stod(similarity) * 900);
        hit(b, "sp|" + a + "|" + a + "_YEAST", "2e-19", std::stod(similarity) * 880);
    }
    // The first hit passes the e-value cut and can only be dropped for its two names; the second
    // joins both networks and fails the cut. Each reason therefore counts exactly one hit.
    hit("a1", "a2", "1e-30", 5000);
    hit("a3", "b3", "0.5", 3000);
    return result;
}

TEST(SimilarityRun, ASearchOutputIsReadAsItComesAndItsCutResumed) {
    ScopedTempDir dir;
    writeGeneratedPair(kShape);
    writeGeneratedSimilarity(kShape);
    writeFile("hits.tsv", tabularFrom(readFile("sim.txt")));

    RunResult run = runTolvar(runArgs("hits.tsv", "run.state", {"--max-evalue", "1e-10"}));
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
    for (const char* said : {"ReadSEQSIMMatrix: hits.tsv: 1 hits skipped: e-value above 1e-10 (--max-evalue)",
                             "ReadSEQSIMMatrix: hits.tsv: 1 hits skipped: both proteins in one network",
                             "ReadSEQSIMMatrix: hits.tsv: tabular search output: ",
                             "similarities divided by the largest"})
        EXPECT_NE(run.errors.find(said), std::string::npos) << said << "\n" << run.errors;
    EXPECT_EQ(linesStartingWith(readFile("run.state"), "SEQSIM "),
              std::vector<std::string>{"SEQSIM 0 --max-evalue 1e-10 hits.tsv"});
    EXPECT_NE(readFile("run.state.txt").find("## Mean similarity:"), std::string::npos);

    // No cut is given here, so the skip message below can only come from the saved SEQSIM line.
    RunResult resumed = runTolvar({"--resume", "run.state", "--maxiter", "1", "--threads", "2"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.output << resumed.errors;
    EXPECT_NE(resumed.errors.find("e-value above 1e-10"), std::string::npos) << resumed.errors;
}

}  // namespace
