// Alignment files read by the tolvar binary: --score, --start and --truth.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DirectoryListing.h"
#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

// A: x-y, y-z. B: x-y, y-z, z-w. x->y, y->x, z->w keeps x-y only; B links
// only x-y among y, x and w.
TEST(AlignmentFiles, ScorePrintsTheMeasuresAndWritesTheReportWithoutARun) {
    ScopedTempDir dir;
    writePerfectPair();
    // Five lines, three pairs: the comment and the blank line are skipped, a third column is
    // ignored, and a space separates names as well as a tab does.
    writeFile("al.tsv", "# from another tool\nx\ty\ny\tx\t0.9\n\nz w\n");
    RunResult result = runTolvar(networkArgs({"--no-prematch", "--score", "al.tsv", "--save", "scored"}));
    ASSERT_EQ(result.exitCode, 0) << result.output << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_TRUE(contains(result.output, "ProgramState: Read 3 pairs from 'al.tsv'\n"));
    EXPECT_TRUE(contains(result.output, "Scores of the alignment in 'al.tsv':\nFinal score:"));
    EXPECT_TRUE(contains(result.output, "Edge correctness:       0.5\n"));
    // One link is kept. EC divides it by A's two links: 1/2. ICS divides it by the links B has
    // among the partners y, x and w, which is x-y alone: 1/1. S3 divides it by both together,
    // counting the shared link once: 1/(2 + 1 - 1).
    EXPECT_TRUE(contains(result.output, "Measures (G1 = A):\n"
                                        "EC:                     0.5\n"
                                        "ICS:                    1\n"
                                        "S3:                     0.5\n"
                                        "LCCS:                   0.5\n"
                                        "Writing results to 'scored.txt' ...\n"));
    EXPECT_FALSE(contains(result.output, "starting bee colony optimization"));
    EXPECT_TRUE(contains(readFile("scored.txt"), "## EC:                     0.5\n"));
    // With --score the --save name serves the report only: neither a state nor an alignment file
    // may appear under it.
    EXPECT_FALSE(fileExists("scored"));
    EXPECT_FALSE(fileExists("scored.alignment.tsv"));
}

// Scoring a resumed state writes its report beside the state's, never over it.
TEST(AlignmentFiles, ScoreOfAResumedStateKeepsTheStatesReport) {
    ScopedTempDir dir;
    writePerfectPair();
    ASSERT_EQ(runTolvar(networkArgs({"--no-prematch", "--seed", "1", "--maxiter", "1", "--save", "s"})).exitCode, 0);
    // Taken after the first run and before al.tsv is written, so the comparison below yields
    // exactly what was added since.
    const std::vector<std::string> before = directoryEntries(dir.path());
    const std::string report = readFile("s.txt");
    writeFile("al.tsv", "x\ty\n");
    // No --save here: the program has to pick a report name by itself, and s.txt is the name it
    // must not pick.
    RunResult result = runTolvar({"--resume", "s", "--score", "al.tsv", "--threads", "1", "--no-workfiles"});
    ASSERT_EQ(result.exitCode, 0) << result.output << result.errors;
    EXPECT_EQ(readFile("s.txt"), report);
    std::vector<std::string> added;
    for (const std::string& name : directoryEntries(dir.path()))
        if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
    ASSERT_EQ(added.size(), 2u);  // al.tsv and the new report
    // One of the two added names is al.tsv, so the other must be the report, whichever order the
    // listing has.
    const std::string newReport = added[0] == "al.tsv" ? added[1] : added[0];
    // The suffix is 10 characters long. A name shorter than that would make substr throw, which
    // also fails the test.
    EXPECT_EQ(newReport.substr(newReport.size() - 10), ".state.txt");
    EXPECT_TRUE(contains(result.output, "Writing results to '" + newReport + "' ...\n")) << result.output;
    EXPECT_TRUE(contains(readFile(newReport), "## Aligned proteins:"));
}

TEST(AlignmentFiles, RefusedAlignmentsStopTheRunWithTheirLines) {
    ScopedTempDir dir;
    writePerfectPair();
    struct Row {
        const char* name;
        const char* content;
        // False adds --no-prematch. The rows that pair x with y need it, since x and y have
        // namesakes in the other network and prematching would object to the pair itself, hiding
        // the fault the row is about.
        bool prematch;
        const char* errors;
    };
    const Row rows[] = {
        {"unknown names", "x\ty\nq\tz\ny\tv\n", false,
         "Error: al.tsv line 2: no protein \"q\" in network A\n"
         "Error: al.tsv line 3: no protein \"v\" in network B\n"},
        {"listed twice", "x\ty\nx\tz\nz\ty\n", false,
         "Error: al.tsv line 2: x is already paired on line 1\n"
         "Error: al.tsv line 3: y is already paired on line 1\n"},
        {"one column", "x\n", false, "Error: al.tsv line 1: expected two proteins\n"},
        {"against prematching", "x\tx\ny\tz\n", true,
         "Error: al.tsv line 2: y is paired with z, but prematching keeps y with its namesake (use --no-prematch)\n"},
    };
    for (const char* option : {"--score", "--start"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(option) + " " + row.name);
            writeFile("al.tsv", row.content);
            // A save name is given so that the missing run.state.txt below means the run stopped
            // before writing, not that it had nowhere to write.
            std::vector<std::string> extra = {option, "al.tsv", "--save", "run.state"};
            if (!row.prematch) extra.push_back("--no-prematch");
            RunResult result = runTolvar(networkArgs(extra));
            EXPECT_EQ(result.exitCode, 1) << result.output;
            // Compared as a whole: the row's lines in file order, then one closing refusal, and
            // nothing else on the error stream.
            EXPECT_EQ(result.errors, std::string(row.errors) + "Error: alignment file 'al.tsv' refused\n");
            EXPECT_TRUE(contains(result.output, "Something isn't right, exiting. Re-check your settings.\n"));
            EXPECT_FALSE(fileExists("run.state.txt"));
        }
    }
}

// Alignment files are text like every other input; a file listing nothing is worth a word.
TEST(AlignmentFiles, ReadLikeEveryTextInput) {
    ScopedTempDir dir;
    writePerfectPair();
    struct Row {
        const char* name;
        // A std::string rather than a char pointer, because one row holds a NUL byte and a pointer
        // would end the content there.
        std::string content;
        int exitCode;
        const char* errors;
    };
    // The byte-order mark must be dropped, or the first name would be the mark plus x and match no
    // protein. The NUL row passes its length, 9, so that the NUL and the newline after it reach
    // the file. A file without pairs is only warned about: the run still scores it and exits with
    // 0.
    const Row rows[] = {
        {"byte-order mark", "\xEF\xBB\xBFx\ty\n", 0, ""},
        {"NUL byte", std::string("x\ty\ny\tx\0\n", 9), 1,
         "AlignmentFile: al.tsv:2: holds a NUL byte: not a text file, not read\n"
         "Error: alignment file 'al.tsv' refused\n"},
        {"empty", "", 0, "WARNING: alignment file al.tsv lists no pairs\n"},
        {"comments only", "# nothing\n\n", 0, "WARNING: alignment file al.tsv lists no pairs\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile("al.tsv", row.content);
        RunResult result = runTolvar(networkArgs({"--no-prematch", "--score", "al.tsv", "--save", "scored"}));
        EXPECT_EQ(result.exitCode, row.exitCode) << result.output;
        EXPECT_EQ(result.errors, row.errors);
    }
}

// A file of another order or another network faults on every line: ten are
// shown, then a count with a guess.
TEST(AlignmentFiles, ManyFaultsAreCappedWithAGuess) {
    ScopedTempDir dir;
    writeImperfectPair();
    struct Row {
        const char* line;
        const char* first;
        const char* summary;
    };
    // Each line is written twelve times. A line with two wrong names counts as two faults, so the
    // first two rows give 12 * 2 = 24; a line with a single column is one fault, giving 12. The
    // guess follows the kind of fault: names found in the other network, names found in neither,
    // or a missing column.
    const Row rows[] = {
        {"b1\ta1\n", "Error: al.tsv line 1: no protein \"b1\" in network A (it is in B)\n",
         "Error: al.tsv: 24 faults, the first 10 shown: columns swapped?\n"},
        {"q1\tq2\n", "Error: al.tsv line 1: no protein \"q1\" in network A\n",
         "Error: al.tsv: 24 faults, the first 10 shown: another network's names?\n"},
        {"a1\n", "Error: al.tsv line 1: expected two proteins\n",
         "Error: al.tsv: 12 faults, the first 10 shown: one protein per line?\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        std::string content;
        for (int k = 0; k < 12; ++k) content += row.line;
        writeFile("al.tsv", content);
        RunResult result = runTolvar(networkArgs({"--no-prematch", "--score", "al.tsv"}));
        EXPECT_EQ(result.exitCode, 1);
        const std::vector<std::string> lines = splitLines(result.errors);
        // Ten faults, the summary and the refusal make 12 lines. This must hold before lines[10]
        // and lines[11] are read below.
        ASSERT_EQ(lines.size(), 12u) << result.errors;
        EXPECT_EQ(lines[0] + "\n", row.first);
        EXPECT_EQ(lines[10] + "\n", row.summary);
        EXPECT_EQ(lines[11], "Error: alignment file 'al.tsv' refused");
    }
}

// Ring networks of 30 proteins with chords under other names: four scouts
// almost never find a perfect alignment, so ending before the first round
// with the start's pairs shows the start joined the population.
TEST(AlignmentFiles, StartJoinsTheInitialPopulation) {
    ScopedTempDir dir;
    std::string sifA, sifB, start;
    for (unsigned i = 0; i < 30; ++i) {
        // Protein i links to i + 1 and i + 3 around the ring, so 29 links to 0 and 2. That makes
        // 60 different links, built alike in both networks: pairing each a with the b of the same
        // number keeps them all.
        for (unsigned step : {1u, 3u}) {
            const std::string from = std::to_string(i), to = std::to_string((i + step) % 30);
            sifA += "a" + from + " u a" + to + "\n";
            sifB += "b" + from + " u b" + to + "\n";
        }
    }
    std::vector<std::string> names;
    for (unsigned i = 0; i < 30; ++i) names.push_back(std::to_string(i));
    // Sorted as text, so 10 comes before 2. The saved alignment is compared with this file byte
    // for byte at the end, so the pairs have to be listed in the order the program writes them.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) start += "a" + name + "\tb" + name + "\n";
    writeFile("a.sif", sifA);
    writeFile("b.sif", sifB);
    writeFile("start.tsv", start);
    RunResult result = runTolvar(networkArgs({"--start", "start.tsv", "--maxiter", "3", "--save", "run.state"}));
    ASSERT_EQ(result.exitCode, 0) << result.output << result.errors;
    // Three rounds were allowed, so finishing none means the perfect alignment was there already
    // and not that the limit cut the run short.
    EXPECT_FALSE(contains(result.output, "Done round #"));
    EXPECT_TRUE(contains(readFile("run.state.txt"), "## Edge correctness:       100%\n"));
    EXPECT_EQ(readFile("run.state.alignment.tsv"), start);
}

// The true pairs add NC to the report, the console and the log.
TEST(AlignmentFiles, TruthAddsNodeCorrectness) {
    ScopedTempDir dir;
    writePerfectPair();
    writeFile("truth.tsv", "x\tx\ny\tw\n");
    RunResult result = runTolvar(
        networkArgs({"--truth", "truth.tsv", "--save", "run.state", "--logfile", "run.log", "--maxiter", "1"}));
    ASSERT_EQ(result.exitCode, 0) << result.output << result.errors;
    // Prematching pairs x with x and y with y: one true pair of two.
    EXPECT_TRUE(contains(readFile("run.state.txt"), "## LCCS:                   1\n## NC:                     0.5\n##\n"));
    EXPECT_TRUE(contains(result.output, "NC:                     0.5\n"));
    std::vector<std::string> header = linesStartingWith(readFile("run.log"), "# Iteration");
    ASSERT_EQ(header.size(), 1u);
    // The expected ending is 19 characters, tabs included. Comparing the end of the header shows
    // that NC is the last column, after the other measures.
    EXPECT_EQ(header[0].substr(header[0].size() - 19), "\tECu\tICS\tS3\tLCCS\tNC");
}
