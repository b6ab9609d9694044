// The results report written by a run of the tolvar binary.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;

// Everything but the two scores that come from the scoring weights.
TEST(Report, HeaderAndLegendOfAPerfectAlignment) {
    ScopedTempDir dir;
    writePerfectPair();
    RunResult result = runTolvar(networkArgs({"--save", "run.state"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> report = splitLines(readFile("run.state.txt"));
    // Twelve lines of totals, two scores and eighteen lines of measures and legend make 32, so 33
    // means at least one row. The iterator ranges below rely on this minimum, hence ASSERT rather
    // than EXPECT.
    ASSERT_GE(report.size(), 33u);
    const std::vector<std::string> expectedHead = {
        "## Group 1:                A",
        "## Group 2:                B",
        "## Network 1 size:         3",
        "## Network 1 edges:        2",
        "## Network 2 size:         4",
        "## Network 2 edges:        3",
        "## Aligned proteins:       3",
        "## Unaligned in 1:         1",
        "## Unaligned in 2:         0",
        "##",
        "## Edge correctness:       100%",
        "## Iterations:             0",
    };
    EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 12), expectedHead);
    // Only the 27 characters of label and padding are compared; the number after them depends on
    // the weights.
    EXPECT_EQ(report[12].substr(0, 27), "## GED score:              ");
    EXPECT_EQ(report[13].substr(0, 27), "## Avg. pair score:        ");
    const std::vector<std::string> expectedTail = {
        "##",
        "## Unaligned interactions: 1",
        "## Partially aligned:      0",
        "## Fully aligned:          2",
        "##",
        "## EC:                     1",
        "## ICS:                    1",
        "## S3:                     1",
        "## LCCS:                   1",
        "##",
        "## (Lower pair score value is better)",
        "## FA = fully aligned",
        "## PA = partially aligned (undirected->directed or vice versa)",
        "## Add = added edge",
        "## Rm = removed edge",
        "## Flip = flipped edge direction",
        "## P1\tP2\tPairscore\tFA\tPA\tAdd\tRm\tFlip\tExtra",
        "",
    };
    // The tail starts at index 14, past the two score lines, and ends before index 32, where the
    // rows begin.
    EXPECT_EQ(std::vector<std::string>(report.begin() + 14, report.begin() + 32), expectedTail);

    // One row per position in use; per-position tallies are not halved.
    std::set<std::string> rows;
    for (size_t i = 32; i < report.size(); ++i) {
        std::vector<std::string> fields = splitFields(report[i]);
        // splitFields yields no field after a trailing tab, so nine fields also means that the
        // last column is filled, with "-" when there is nothing to say. The erase below needs at
        // least three fields.
        ASSERT_EQ(fields.size(), 9u) << report[i];
        fields.erase(fields.begin() + 2);  // the pair score
        std::string row;
        for (const std::string& field : fields) row += field + " ";
        // A set leaves the order of the rows out of this test; RowsAreSortedByPairScore checks it.
        rows.insert(row);
    }
    // An edge counts at both of its ends: x-y and y-z give y 2 and x and z 1 each, a sum of 4 for
    // the 2 fully aligned edges above. The added edge z-w likewise shows once at z and once at w.
    EXPECT_EQ(rows, (std::set<std::string>{"x x 1 0 0 0 0 prematched ", "y y 2 0 0 0 0 prematched ",
                                            "z z 1 0 1 0 0 prematched ", "- w 0 0 1 0 0 - "}));

    // The alignment beside the report leaves w out; the console ends with
    // the measures.
    EXPECT_EQ(readFile("run.state.alignment.tsv"), "x\tx\ny\ty\nz\tz\n");
    // Comparing from the last "Measures of" to the end of the output also proves that nothing is
    // printed after the measures.
    EXPECT_EQ(result.output.substr(result.output.rfind("Measures of")),
              "Measures of the best alignment (G1 = A):\n"
              "EC:                     1\n"
              "ICS:                    1\n"
              "S3:                     1\n"
              "LCCS:                   1\n");
}

// The pair has no perfect alignment, so the run uses up both of its rounds and the iteration line
// must read 2.
TEST(Report, RowsAreSortedByPairScore) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult result = runTolvar(networkArgs({"--maxiter", "2", "--save", "run.state"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> report = splitLines(readFile("run.state.txt"));
    // b1..b4 hold the first four positions; a1..a3 may also stand beside nobody.
    ASSERT_GE(report.size(), 32u + 4u);
    // With all three of group A paired there are 4 rows; with none paired there are 4 + 3 = 7.
    ASSERT_LE(report.size(), 32u + 7u);
    EXPECT_EQ(report[11], "## Iterations:             2");
    double previous = -1.0;
    for (size_t i = 32; i < report.size(); ++i) {
        std::vector<std::string> fields = splitFields(report[i]);
        ASSERT_EQ(fields.size(), 9u) << report[i];
        double score = std::stod(fields[2]);
        // Equal neighbours pass, since rows may tie on their score.
        EXPECT_LE(previous, score) << report[i];
        previous = score;
        // The two groups share no name, so no row can be marked prematched.
        EXPECT_EQ(fields[8], "-");
    }
}

// A protein whose only link is a self-loop is a protein without links: it is
// counted, paired and written like any other, not dropped with its loop.
TEST(Report, AProteinWithOnlyASelfLoopIsKept) {
    ScopedTempDir dir;
    writePerfectPair();
    // Replaces the a.sif of the perfect pair, adding s, which has no namesake in b.sif.
    testsupport::writeFile("a.sif", "x u y\ny u z\ns u s\n");
    RunResult result = runTolvar(networkArgs({"--save", "run.state", "--maxiter", "1", "--export", "run.graphml"}));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "ReadNetwork: Skipping s self-loop\n"));
    const std::vector<std::string> report = splitLines(readFile("run.state.txt"));
    ASSERT_GE(report.size(), 4u);
    // x, y, z and s make 4 proteins, while the loop adds nothing to the 2 edges.
    EXPECT_EQ(report[2], "## Network 1 size:         4");
    EXPECT_EQ(report[3], "## Network 1 edges:        2");
    // The alignment file lists only paired proteins, so one line for s shows that it got a
    // partner. The prefix stops at the tab, leaving open which one.
    EXPECT_EQ(linesStartingWith(readFile("run.state.alignment.tsv"), "s\t").size(), 1u);
    EXPECT_TRUE(contains(readFile("run.graphml"), "<node id=\"A:s|B:"));
}
