/*
 * Runs preparation and precalculation over two tiny networks and a similarity text, then checks
 * the stored pair values, the printed lines and whether the run fails. A similarity s is stored as
 * the distance 1 - s, a negative one counts as 0, and a pair that the text does not list keeps
 * pairNullValue. setUp() has to come before prepareAndPrecalc(), since it writes the inputs, and
 * stored() reads a pair back afterwards whichever group is the variable one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/DirectoryListing.h"
#include "support/PreparedNetworks.h"
#include "support/TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Group 0 {A, B}, group 1 {X, Y, Z}; the similarity file is "sim.txt".
class SeqSimTest : public testing::Test {
protected:
    // The relative name sim.txt resolves inside this directory, so each test starts without files
    // from another.
    testsupport::ScopedTempDir dir;

    static void setUp(PreparedNetworks& run, unsigned varGroup, unsigned seqSimGroup,
                      const std::string& text) {
        run.settings.varGroup = varGroup;
        run.settings.seqSimFile = "sim.txt";
        run.settings.seqSimGroup = seqSimGroup;
        // A null value of 0.3 can be told from a listed similarity of 0 or below, which is stored
        // as 1.0.
        run.settings.pairNullValue = 0.3;
        testsupport::writeFile("sim.txt", text);
        run.addSif(0, "A u B\n");
        run.addSif(1, "X u Y\nY u Z\n");
    }

    // The stored value of the pair (group 0 name, group 1 name).
    static double stored(PreparedNetworks& run, const std::string& name0, const std::string& name1) {
        const ProteinNode* node0 = run.node(0, name0);
        const ProteinNode* node1 = run.node(1, name1);
        // The score table takes the id from the variable group first, so the two ids swap places
        // when group 1 is the variable one.
        return run.settings.varGroup == 0 ? run.data.pairScores().seqSim(node0->id, node1->id)
                                          : run.data.pairScores().seqSim(node1->id, node0->id);
    }
};

TEST_F(SeqSimTest, OrientationNegativesAndUnlistedPairs) {
    struct Line {
        const char *name0, *name1, *similarity;
    };
    // The pair A Z checks the lower bound: -0.5 is raised to 0 and stored as 1.0, not as 1.5. B Y
    // appears twice and must end as 1 - 0.6, not 1 - 0.1.
    const Line lines[] = {{"A", "X", "0.8"}, {"B", "Z", "1"}, {"A", "Z", "-0.5"},
                          {"B", "Y", "0.1"}, {"B", "Y", "0.6"}};
    // The stored values must not depend on which group is variable or on which group's names lead
    // the line, so all four combinations expect the same numbers.
    for (unsigned varGroup : {0u, 1u}) {
        for (unsigned seqSimGroup : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "varGroup " << varGroup << " seqSimGroup "
                                            << seqSimGroup);
            std::string text;
            for (const Line& line : lines) {
                // The two orientations also differ in their separator, a blank or a tab, and both
                // end lines with CRLF, so a carriage return left on the number would show up as a
                // parse error.
                if (seqSimGroup == 0)
                    text += std::string(line.name0) + " " + line.name1 + " " + line.similarity;
                else
                    text += std::string(line.name1) + "\t" + line.name0 + "\t" + line.similarity;
                text += "\r\n";
            }
            PreparedNetworks run;
            setUp(run, varGroup, seqSimGroup, text);
            ASSERT_TRUE(run.prepareAndPrecalc());
            // Exact comparison of doubles works because the expected side does the same
            // subtraction; a detour through float would break it.
            EXPECT_EQ(stored(run, "A", "X"), 1.0 - 0.8);
            EXPECT_EQ(stored(run, "B", "Z"), 0.0);
            EXPECT_EQ(stored(run, "A", "Z"), 1.0);
            EXPECT_EQ(stored(run, "B", "Y"), 1.0 - 0.6);  // the larger value kept
            EXPECT_EQ(stored(run, "A", "Y"), 0.3);        // unlisted: pairNullValue as is
            // The row and column of index 0 belong to no listed pair and have to hold the null
            // value as well.
            EXPECT_EQ(run.data.pairScores().seqSim(0, 0), 0.3);
            EXPECT_EQ(run.data.pairScores().seqSim(0, 1), 0.3);
            EXPECT_EQ(run.data.pairScores().seqSim(1, 0), 0.3);
            EXPECT_EQ(run.lines("DataHolder: Loading"),
                      (Lines{"DataHolder: Loading sequence similarity matrix (sim.txt)",
                             "DataHolder: Loading sequence similarity from text file (may take a "
                             "while...)"}));
            EXPECT_EQ(run.lines("ReadSEQSIMMatrix"), Lines{"ReadSEQSIMMatrix: ... Done!"});
        }
    }
}

TEST_F(SeqSimTest, CombinedScoreAddsTheWeightedSimilarity) {
    PreparedNetworks run;
    setUp(run, 0, 0, "A X 0.8\n");
    // The stored distance is 1 - 0.8 = 0.2, so a weight of 2 adds 0.4 to what graphlet() gives for
    // the pair.
    run.settings.pairWeightSeqSim = 2.0;
    ASSERT_TRUE(run.prepareAndPrecalc());
    const ProteinNode* a = run.node(0, "A");
    const ProteinNode* x = run.node(1, "X");
    EXPECT_EQ(run.data.pairScores().combined(a->id, x->id),
              run.data.pairScores().graphlet(a->id, x->id) + (1.0 - 0.8) * 2.0);
}

TEST_F(SeqSimTest, UnknownProteinsAreSkipped) {
    PreparedNetworks run;
    // X exists only in the other group; Q nowhere.
    setUp(run, 0, 0, "X A 0.5\nA Q 0.5\nB Y 0.5\n");
    ASSERT_TRUE(run.prepareAndPrecalc());
    // Unknown names bring no warning and do not fail the run; the valid third line still takes
    // effect.
    EXPECT_EQ(run.lines("ReadSEQSIMMatrix"), Lines{"ReadSEQSIMMatrix: ... Done!"});
    EXPECT_EQ(stored(run, "B", "Y"), 0.5);
    EXPECT_EQ(stored(run, "A", "X"), 0.3);
}

// With the objective's similarity share above 0 the file is its only
// source: without a pair in it the run would search by topology alone.
TEST_F(SeqSimTest, AnEmptyFileIsRefusedWhereTheObjectiveNeedsIt) {
    // The same empty text is tried under both conditions, so the objective alone decides between
    // success and refusal.
    for (bool needed : {false, true}) {
        SCOPED_TRACE(needed);
        PreparedNetworks run;
        setUp(run, 0, 0, "");
        if (needed) {
            run.settings.objective = OBJECTIVE_S3;
        }
        EXPECT_EQ(run.prepareAndPrecalc(), !needed);
        EXPECT_EQ(run.lines("ReadSEQSIMMatrix"),
                  Lines{needed ? "ReadSEQSIMMatrix: There were errors." : "ReadSEQSIMMatrix: ... Done!"});
    }
}

TEST_F(SeqSimTest, MissingFileFailsTheRun) {
    PreparedNetworks run;
    setUp(run, 0, 0, "");
    // The name is changed after setUp() has written sim.txt, so the reader looks for a file that
    // was never created.
    run.settings.seqSimFile = "absent.txt";
    EXPECT_FALSE(run.prepareAndPrecalc());
    EXPECT_EQ(run.lines("ReadSEQSIMMatrix"),
              Lines{"ReadSEQSIMMatrix ERROR: File not found: absent.txt"});
}

TEST_F(SeqSimTest, MalformedLinesAreReportedAndSkipped) {
    PreparedNetworks run;
    setUp(run, 0, 0, "\xEF\xBB\xBF" "A X\n\nA Y abc\n   \nA Z 0.25 extra\nB|isoform X 0.5\n");
    ASSERT_TRUE(run.prepareAndPrecalc());
    EXPECT_EQ(run.lines("ReadSEQSIMMatrix"),
              (Lines{
                  "ReadSEQSIMMatrix WARNING: Excess data on line 5 (expected 3 entries per line)",
                  "ReadSEQSIMMatrix: ... Done!",
              }));
    EXPECT_EQ(run.errors,
              "ReadSEQSIMMatrix: sim.txt:1: expected two proteins and a number, skipped\n"
              "ReadSEQSIMMatrix: sim.txt:3: similarity 'abc' is not a number, skipped\n"
              "ReadSEQSIMMatrix: sim.txt:4: expected two proteins and a number, skipped\n"
              "ReadSEQSIMMatrix: sim.txt: 3 of 6 lines skipped: not a list of protein pairs with similarities?\n");
    EXPECT_EQ(stored(run, "A", "X"), 0.3);
    EXPECT_EQ(stored(run, "A", "Y"), 0.3);
    // Excess words only warn, so the pair still gets 1 - 0.25.
    EXPECT_EQ(stored(run, "A", "Z"), 0.75);
    // The name B|isoform is matched to protein B, without the part from the bar on.
    EXPECT_EQ(stored(run, "B", "X"), 0.5);
}

TEST_F(SeqSimTest, NonFiniteSimilaritiesFailTheFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"nan", "not a finite number"},  {"-inf", "not a finite number"}, {"infinity", "not a finite number"},
        {"1e999", "out of range"},       {"1e-400", "too small to tell from 0"},
    };
    // Unlike a word that is no number, which is skipped, each of these fails the whole run
    // although the first line is valid. 1e999 overflows a double and 1e-400 underflows it.
    for (const auto& [number, why] : cases) {
        SCOPED_TRACE(number);
        PreparedNetworks run;
        setUp(run, 0, 0, std::string("A X 0.5\nA Y ") + number + "\n");
        EXPECT_FALSE(run.prepareAndPrecalc());
        EXPECT_EQ(run.lines("ReadSEQSIMMatrix"), Lines{"ReadSEQSIMMatrix: There were errors."});
        EXPECT_EQ(run.errors, std::string("ReadSEQSIMMatrix: sim.txt:2: similarity '") + number + "' is " + why + "\n");
    }
}

// strtod would take "0x10" as 16 and "0.5x" as 0.5; a word is a number whole or not at all.
TEST_F(SeqSimTest, WordsReadInPartAreSkipped) {
    for (const char* number : {"0x10", "0.5x", "0,5", "0.5.7"}) {
        SCOPED_TRACE(number);
        PreparedNetworks run;
        setUp(run, 0, 0, std::string("A X 0.75\nA Y ") + number + "\n");
        // The run goes on without the bad line. One line skipped out of two is also enough to
        // bring the closing hint about the file.
        ASSERT_TRUE(run.prepareAndPrecalc());
        EXPECT_EQ(run.errors, std::string("ReadSEQSIMMatrix: sim.txt:2: similarity '") + number +
                                  "' is not a number, skipped\n"
                                  "ReadSEQSIMMatrix: sim.txt: 1 of 2 lines skipped: not a list of protein pairs with similarities?\n");
        EXPECT_EQ(stored(run, "A", "X"), 0.25);
    }
}

TEST_F(SeqSimTest, NotReadWhenBothWeightsAreZero) {
    PreparedNetworks run;
    setUp(run, 0, 0, "");
    // An absent file would fail the run if it were opened, so success proves that it was not.
    run.settings.seqSimFile = "absent.txt";
    run.settings.pairWeightSeqSim = 0;
    run.settings.weightSeqSim = 0;
    ASSERT_TRUE(run.prepareAndPrecalc());
    EXPECT_TRUE(run.lines("DataHolder: Loading").empty());
    EXPECT_FALSE(run.data.pairScores().hasSimilarity());
}

// The text is read on every run, an edited one as it now is, and no table
// is written beside it.
TEST_F(SeqSimTest, TheTextIsReadEachRunAndNothingWritten) {
    // The first two texts are equal, so the second pass shows that an unchanged file is read
    // again, and the third that a changed number is picked up.
    const char* texts[] = {"A X 0.8\n", "A X 0.8\n", "A X 0.1\n"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        PreparedNetworks run;
        setUp(run, 0, 0, text);
        // The listing is taken after setUp(), so the inputs are already in it and a difference
        // later can only come from the run.
        const std::vector<std::string> files = directoryEntries(dir.path());
        ASSERT_TRUE(run.prepareAndPrecalc());
        EXPECT_EQ(run.lines("DataHolder: Loading"),
                  (Lines{"DataHolder: Loading sequence similarity matrix (sim.txt)",
                         "DataHolder: Loading sequence similarity from text file (may take a while...)"}));
        // Skipping four characters passes over "A X " and leaves the number, so the last text
        // expects 1 - 0.1 = 0.9.
        EXPECT_EQ(stored(run, "A", "X"), 1.0 - std::stod(text + 4));
        EXPECT_EQ(directoryEntries(dir.path()), files);
    }
}

}  // namespace
