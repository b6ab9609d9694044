// The statistics log across a run and its resumption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/Logger.h"
#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;

// The resumed run appends to the same log, opening it with a new header, and
// its first line carries on from the saved iteration count.
TEST(Logger, AResumedRunAppendsAndContinuesTheCount) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult first = runTolvar(networkArgs({"--maxiter", "2", "--save", "run.state", "--logfile", "run.log"}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(contains(first.output, "Opened log file 'run.log', logging every 10 iterations.\n"));
    // The limit of 2 counts the rounds of this run alone, so it ends at round 4 in total. The log
    // name must be given again to reach the same file.
    RunResult second = runTolvar(
        {"--resume", "run.state", "--maxiter", "2", "--threads", "2", "--no-workfiles", "--logfile", "run.log"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(contains(second.output, "Done round #4\n"));

    std::vector<std::string> columns;
    std::vector<std::string> log = splitLines(readFile("run.log"));
    for (const std::string& line : log) {
        // Tested before the plain '#' case, which would catch this line as well. Only the first 14
        // characters are compared, so the rest of the line may vary.
        if (line.compare(0, 14, "# Log opened: ") == 0) {
            columns.push_back("opened");
        } else if (line[0] == '#') {
            EXPECT_EQ(line, "# Iteration\tGEDScore\tEC\tPairSumScore\tRawGED\tRawGEDPartial\tTimeSecs\tECu\tICS\tS3\tLCCS");
            columns.push_back("header");
        } else {
            std::vector<std::string> fields = splitFields(line);
            ASSERT_EQ(fields.size(), 11u) << line;
            // Field 2 is EC, which cannot reach 1 on the imperfect pair.
            EXPECT_LT(std::stod(fields[2]), 1.0) << line;
            columns.push_back(fields[0]);
        }
    }
    // The log counts from 0 while the console counts from 1, so "Done round #4" belongs to the
    // line numbered 3.
    EXPECT_EQ(columns, (std::vector<std::string>{"opened", "header", "0", "1", "opened", "header", "2", "3"}));
}

// The optional columns follow what the log was opened with: the measures, NC
// only when the round knows it, and the objective.
TEST(Logger, WritesTheColumnsItWasOpenedWith) {
    ScopedTempDir dir;
    tolvar::LoggedRound round;
    // The values all differ in print, so a swapped column shows, and each is an exact binary
    // fraction, so six decimals print without rounding.
    round.iteration = 7;
    round.gedScore = 0.5;
    round.edgeCorrectness = 0.25;
    round.pairSumScore = 1.5;
    round.rawGED = 3;
    round.rawGEDPartial = 1;
    round.seconds = 12;
    round.hasMeasures = true;
    round.measures.ec = 0.125;
    round.measures.ics = 0.75;
    round.measures.s3 = 0.375;
    round.measures.lccs = 0.0625;
    round.measures.hasNC = true;
    round.measures.nc = 1.0;
    round.finalScore = 0.875;
    const std::string figures = "7\t0.500000\t0.250000\t1.500000\t3\t1\t12";
    const std::string measures = "\t0.125000\t0.750000\t0.375000\t0.062500";
    // The last two rows differ only in the final flag, which adds the Objective column with
    // finalScore.
    const struct {
        tolvar::LogColumns columns;
        const char* header;  // after TimeSecs
        std::string line;
    } cases[] = {
        {{1, false, false, false}, "", figures},
        {{1, true, true, false}, "\tECu\tICS\tS3\tLCCS\tNC", figures + measures + "\t1.000000"},
        {{1, true, true, true}, "\tECu\tICS\tS3\tLCCS\tNC\tObjective",
         figures + measures + "\t1.000000\t0.875000"},
    };
    for (const auto& c : cases) {
        tolvar::LoggedRound shown = round;
        // The round must agree with the columns: the first row logs one without measures, although
        // the values are still filled in.
        shown.hasMeasures = c.columns.measures;
        {
            // The block destroys the logger before the file is read back.
            Logger logger;
            // With false the log starts afresh: all cases share run.log, and the count of 3 lines
            // below would fail if earlier ones remained.
            ASSERT_TRUE(logger.open("run.log", false, c.columns));
            ASSERT_TRUE(logger.due(shown.iteration));
            logger.log(shown);
        }
        std::vector<std::string> lines = splitLines(readFile("run.log"));
        // The opening line, the header and one row. It is an ASSERT because the indexing below
        // needs all three.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], std::string("# Iteration\tGEDScore\tEC\tPairSumScore\tRawGED\tRawGEDPartial\tTimeSecs") +
                                c.header);
        EXPECT_EQ(lines[2], c.line);
    }
}
