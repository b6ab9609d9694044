// Counting graphlet signatures built-in through the tolvar binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

namespace {

// The file named in the output line "...<prefix>'<file>'".
std::string quotedFileAfter(const std::string& output, const std::string& prefix) {
    // Exactly one such line must exist. None or several give an empty name, which then fails the
    // checks on how the file name begins.
    const std::vector<std::string> lines = linesStartingWith(output, prefix);
    if (lines.size() != 1) return "";
    const std::string& line = lines[0];
    // Skips the opening quote and drops the closing one: with a prefix of 10 characters and a line
    // of 18, it takes 6 characters from position 11.
    return line.substr(prefix.size() + 1, line.size() - prefix.size() - 2);
}

// Gives only the nonzero orbits as {orbit, count} and fills the rest of the 73 with zeros: "a1"
// with {{0, 2}, {3, 1}} becomes "a1 2 0 0 1" and 69 more zeros. An orbit must be below 73, as the
// index is not checked.
std::string signatureLine(const std::string& name, std::vector<std::pair<unsigned, unsigned>> counts) {
    std::vector<unsigned> all(73, 0);
    for (const auto& count : counts) all[count.first] = count.second;
    std::string line = name;
    for (unsigned count : all) line += " " + std::to_string(count);
    return line + "\n";
}

// Each test starts from its own finished counting run, with both signature files and g.state in
// the directory for later runs to reuse, damage or resume.
class GraphletCountRun : public testing::Test {
protected:
    // A triangle (A) against a star (B), both counted.
    void SetUp() override {
        writeImperfectPair();
        first = runTolvar(networkArgs({"--grsig-auto", "A", "--grsig-auto", "B", "--maxiter", "1", "--save", "g.state"}));
        // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on a
        // completed first run.
        ASSERT_EQ(0, first.exitCode) << first.output;
        fileA = quotedFileAfter(first.output, "ProgramState: Wrote graphlet signatures of group 0 to ");
        fileB = quotedFileAfter(first.output, "ProgramState: Wrote graphlet signatures of group 1 to ");
    }

    // Declared first, so the directory exists before SetUp writes the networks and is the last of
    // these members to be destroyed.
    ScopedTempDir dir;
    RunResult first;
    std::string fileA;
    std::string fileB;
};

TEST_F(GraphletCountRun, WritesTheCountsAndLoadsThemLikeGrsig) {
    EXPECT_TRUE(contains(first.output, "ProgramState: Counting graphlet signatures of group 0 (3 proteins, 3 links)...\n"));
    EXPECT_TRUE(contains(first.output, "ProgramState: Counting graphlet signatures of group 1 (4 proteins, 3 links)...\n"));
    // The number in the name follows the links, not the proteins: A has 3 proteins and B has 4,
    // but both have 3 links. The names must therefore differ further on, or one group would
    // overwrite the other's file.
    EXPECT_EQ(0u, fileA.find("grsig-3-")) << first.output;
    EXPECT_EQ(0u, fileB.find("grsig-3-")) << first.output;
    EXPECT_NE(fileA, fileB);
    // Every corner of a triangle looks the same: two links (orbit 0) and one triangle (orbit 3).
    EXPECT_EQ(signatureLine("a1", {{0, 2}, {3, 1}}) + signatureLine("a2", {{0, 2}, {3, 1}}) +
                  signatureLine("a3", {{0, 2}, {3, 1}}),
              readFile(fileA));
    // The centre b1 has 3 links, is the middle of 3 paths, one for each pair of leaves (orbit 2),
    // and the centre of one star (orbit 7). A leaf has 1 link, ends 2 paths through the centre
    // (orbit 1) and is a leaf of one star (orbit 6).
    EXPECT_EQ(signatureLine("b1", {{0, 3}, {2, 3}, {7, 1}}) + signatureLine("b2", {{0, 1}, {1, 2}, {6, 1}}) +
                  signatureLine("b3", {{0, 1}, {1, 2}, {6, 1}}) + signatureLine("b4", {{0, 1}, {1, 2}, {6, 1}}),
              readFile(fileB));
    EXPECT_TRUE(contains(first.output, "ReadGraphletSigs: " + fileA + " -> 3\n"));
    EXPECT_TRUE(contains(first.output, "Precalculating graphlet logs...\n"));
    const std::string state = readFile("g.state");
    // The state keeps the file name, not the counts, so a resumed run needs the file to be there
    // still.
    EXPECT_TRUE(contains(state, "GRSIGS 0 " + fileA + "\n")) << state;
    EXPECT_TRUE(contains(state, "GRSIGS 1 " + fileB + "\n")) << state;
}

TEST_F(GraphletCountRun, LaterRunsReuseTheFileAndResumedOnesReadIt) {
    // Saving is off so that g.state stays as the first run left it for the resumption below.
    RunResult again = runTolvar(networkArgs({"--grsig-auto", "A", "--grsig-auto", "B", "--maxiter", "1", "--no-save"}));
    ASSERT_EQ(0, again.exitCode) << again.output;
    EXPECT_TRUE(contains(again.output, "ProgramState: Reusing graphlet signatures of group 0 from '" + fileA + "'\n"));
    EXPECT_FALSE(contains(again.output, "Counting graphlet signatures"));

    // No option asks for signatures here: they can come only from the GRSIGS lines of the state,
    // hence neither counting nor reusing is announced.
    RunResult resumed = runTolvar({"--resume", "g.state", "--maxiter", "1", "--no-save", "--no-workfiles"});
    ASSERT_EQ(0, resumed.exitCode) << resumed.output;
    EXPECT_TRUE(contains(resumed.output, "ReadGraphletSigs: " + fileA + " -> 3\n"));
    EXPECT_FALSE(contains(resumed.output, "Counting graphlet signatures"));
    EXPECT_FALSE(contains(resumed.output, "Reusing graphlet signatures"));
    EXPECT_FALSE(contains(resumed.output, "Ignoring duplicate"));
}

TEST_F(GraphletCountRun, AnEditedNetworkGetsFreshCounts) {
    // Without the link between a1 and a3 the triangle becomes a path of 2 links, so the old counts
    // would be wrong for it.
    writeFile("a.sif", "a1 u a2\na2 u a3\n");
    RunResult edited = runTolvar(networkArgs({"--grsig-auto", "A", "--grsig-auto", "B", "--maxiter", "1", "--no-save"}));
    ASSERT_EQ(0, edited.exitCode) << edited.output;
    const std::string fresh = quotedFileAfter(edited.output, "ProgramState: Wrote graphlet signatures of group 0 to ");
    EXPECT_EQ(0u, fresh.find("grsig-2-")) << edited.output;
    // The new counts go to another name, and the file of the former network stays.
    EXPECT_TRUE(fileExists(fileA));
    EXPECT_TRUE(contains(edited.output, "ProgramState: Reusing graphlet signatures of group 1 from '" + fileB + "'\n"));
}

// The file is tolvar's own cache: one that no longer fits the network is
// counted again into the same name, and the run goes on.
TEST_F(GraphletCountRun, ADamagedFileIsCountedAgain) {
    // Taken before the first damage: each case must bring the file back to exactly this text.
    const std::string counted = readFile(fileA);
    const std::string a1 = signatureLine("a1", {{0, 2}, {3, 1}});
    const std::string a2 = signatureLine("a2", {{0, 2}, {3, 1}});
    const std::string a3 = signatureLine("a3", {{0, 2}, {3, 1}});
    struct Case {
        std::string content;
        std::string fault;
    };
    // Messages number lines from 1 but orbits and counts from 0. Cutting the last 3 characters of
    // a3 removes " 0" and the newline, which leaves 72 counts. In the last case substr(4) drops
    // "a1 2", so the -1 is inserted and the line holds 74 values, yet the bad value is what gets
    // reported.
    const Case cases[] = {
        {a1 + a2, "no line for 'a3'"},
        {a1 + a2 + a3.substr(0, a3.size() - 3) + "\n", "line 3: 72 counts for 'a3', not 73"},
        {a1 + signatureLine("a2", {{0, 5}, {3, 1}}) + a3, "line 2: orbit 0 of 'a2' is 5, its degree 2"},
        {a1 + a2 + a1 + a3, "line 3: 'a1' again, first on line 1"},
        {a1 + signatureLine("x9", {{0, 2}}) + a2 + a3, "line 2: 'x9' is not a protein of the network"},
        {"a1 2 -1" + a1.substr(4), "line 1: count 1 of 'a1' is '-1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        writeFile(fileA, c.content);
        RunResult again =
            runTolvar(networkArgs({"--grsig-auto", "A", "--grsig-auto", "B", "--maxiter", "1", "--no-save"}));
        EXPECT_EQ(0, again.exitCode) << again.output;
        EXPECT_TRUE(contains(again.output, "ProgramState: WARNING: '" + fileA +
                                               "' does not hold the graphlet signatures of group 0 (" + c.fault +
                                               "), counting them again\n"))
            << again.output;
        EXPECT_FALSE(contains(again.output, "no graphlet signature"));
        EXPECT_EQ(readFile(fileA), counted);
    }
}

// A file and counting for one group would keep the file and drown the
// console in duplicates; a resumed state that counted keeps working.
TEST_F(GraphletCountRun, OneGroupTakesOneSourceOfSignatures) {
    // A copy of good counts, so that the refusal can only be about the two sources and not about
    // the content.
    writeFile("own.sigs", readFile(fileA));
    // Whichever option comes second is the one refused, so both orders are tried and each has its
    // own message.
    for (const std::vector<std::string>& order :
         {std::vector<std::string>{"--grsig", "own.sigs", "A", "--grsig-auto", "A"},
          std::vector<std::string>{"--grsig-auto", "A", "--grsig", "own.sigs", "A"}}) {
        SCOPED_TRACE(order[0]);
        RunResult both = runTolvar(networkArgs(order));
        EXPECT_EQ(2, both.exitCode);
        const std::string message = order[0] == "--grsig"
                                        ? "Error: Option \"grsig-auto\": group \"A\" has the --grsig file 'own.sigs': "
                                          "give one of the two\n"
                                        : "Error: Option \"grsig\": group \"A\" is counted by --grsig-auto: give one "
                                          "of the two\n";
        EXPECT_TRUE(contains(both.output, message)) << both.output;
        EXPECT_FALSE(contains(both.output, "Ignoring duplicate"));
    }
    // The state already names the files that --grsig-auto leads to. With --resume before or after
    // that option, they must not be loaded twice.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--resume", "g.state", "--groups", "A", "B", "--grsig-auto", "A", "--grsig-auto", "B", "--maxiter", "1",
                                   "--no-save", "--no-workfiles"},
          networkArgs({"--grsig-auto", "A", "--grsig-auto", "B", "--resume", "g.state", "--create", "--maxiter", "1",
                       "--no-save"})}) {
        RunResult resumed = runTolvar(args);
        EXPECT_EQ(0, resumed.exitCode) << resumed.output;
        EXPECT_FALSE(contains(resumed.output, "Ignoring duplicate")) << resumed.output;
        EXPECT_FALSE(contains(resumed.output, "Failed to exec")) << resumed.output;
    }
}

// Signatures for one network only: one line names the missing group and the options.
TEST_F(GraphletCountRun, CountingOneGroupOnlySaysBothNeedSignatures) {
    RunResult result = runTolvar(networkArgs({"--grsig-auto", "A", "--maxiter", "1", "--no-save"}));
    EXPECT_EQ(1, result.exitCode);
    // Matched as one text, so nothing may be printed between the error and the total of 1.
    EXPECT_TRUE(contains(result.output, "Prepare: ERROR: group 1 has no graphlet signatures; once one network has "
                                        "them, both need them (--grsig <file> B or --grsig-auto B)\n"
                                        "Prepare: 1 ERRORS!\n"))
        << result.output;
    EXPECT_FALSE(contains(result.output, "Something is wrong with"));
}

// Needs no earlier counting, so it does without the fixture.
TEST(GraphletCountOption, UnknownGroupIsRefused) {
    ScopedTempDir dir;
    writeImperfectPair();
    RunResult result = runTolvar(networkArgs({"--grsig-auto", "C"}));
    EXPECT_NE(0, result.exitCode);
    // \264 is the single byte 0xB4, an acute accent in Latin-1. Typed as a character in a UTF-8
    // source it would be two bytes and not match.
    EXPECT_TRUE(contains(result.output, "Error: option \264grsig-auto\264: Unknown group \"C\"\n")) << result.output;
}

}  // namespace
