// The statistics log across a run and its resumption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    RunResult second = runTolvar(
        {"--resume", "run.state", "--maxiter", "2", "--threads", "2", "--no-workfiles", "--logfile", "run.log"});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(contains(second.output, "Done round #4\n"));

    std::vector<std::string> columns;
    std::vector<std::string> log = splitLines(readFile("run.log"));
    for (const std::string& line : log) {
        if (line.compare(0, 14, "# Log opened: ") == 0) {
            columns.push_back("opened");
        } else if (line[0] == '#') {
            EXPECT_EQ(line, "# Iteration\tGEDScore\tEC\tPairSumScore\tRawGED\tRawGEDPartial\tTimeSecs\tECu\tICS\tS3\tLCCS");
            columns.push_back("header");
        } else {
            std::vector<std::string> fields = splitFields(line);
            ASSERT_EQ(fields.size(), 11u) << line;
            EXPECT_LT(std::stod(fields[2]), 1.0) << line;
            columns.push_back(fields[0]);
        }
    }
    EXPECT_EQ(columns, (std::vector<std::string>{"opened", "header", "0", "1", "opened", "header", "2", "3"}));
}
