/*
 * Checks that pair scores are the same whether they are read from tables or computed on request,
 * and that each kind of score follows its plain formula. Networks, BLAST values and similarities
 * are written as text, loaded into a PreparedNetworks and read back through PairScores after the
 * precalculation. Scores take the variable id first and the reference id second, with 0 for an
 * empty position. Either group can be the variable one, so some tests run with the roles swapped.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "precalc/PairDistances.h"
#include "support/DirectoryListing.h"
#include "support/PreparedNetworks.h"
#include "support/TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// A random network of `nodes` proteins, the first `shared` named s0.. (the
// same names in both networks: prematched) and the rest prefix0.., with its
// signatures.
struct RandomNetwork {
    std::vector<std::string> names;
    std::string sif, signatures;
    RandomNetwork(const std::string& prefix, unsigned nodes, unsigned shared, bool directed, unsigned seed) {
        // The same seed gives the same text, which lets two runs load a case separately and still
        // be comparable.
        std::mt19937 generator(seed);
        for (unsigned k = 0; k < nodes; ++k)
            names.push_back(k < shared ? "s" + std::to_string(k) : prefix + std::to_string(k));
        for (unsigned k = 0; k < nodes; ++k) {
            // The draw is skipped in an undirected network, so the same seed leads to different
            // links there than in a directed one.
            const char* kind = directed && generator() % 3 == 0 ? " d " : " u ";
            // The distance to the target is 1 + r with r from 0 to nodes - 2, so no node links to
            // itself; for 30 nodes, k = 29 and r = 0 give node 0. At least 2 nodes are needed, or
            // the inner modulo would divide by zero. As each node starts a line, none is missing
            // from the network.
            sif += names[k] + kind + names[(k + 1 + generator() % (nodes - 1)) % nodes] + "\n";
            signatures += names[k];
            for (int i = 0; i < 73; ++i)
                signatures += " " + std::to_string(generator() % 2 ? 0 : generator() % 5000);
            signatures += "\n";
        }
    }
};

// The flags choose which optional inputs are loaded, and shared is the number of names the two
// networks have in common.
struct ScoreCase {
    const char* name;
    unsigned varGroup;
    bool directed, signatures, blast, similarity;
    unsigned shared;
};

// Both runs read the same inputs; `computed` keeps no table.
void loadCase(const ScoreCase& c, PreparedNetworks& run) {
    std::mt19937 generator(7);
    RandomNetwork network0("a", 30, c.shared, c.directed, 1), network1("b", 40, c.shared, c.directed, 2);
    // Group 0 has 30 nodes and group 1 has 40 in either case. With varGroup 1 the 40 become the
    // variable side, while the BLAST and similarity texts still name group 0 first, so their
    // values have to be turned round on reading.
    run.settings.varGroup = c.varGroup;
    run.settings.pairNullValue = 0.25;
    run.settings.pairWeightNodeDist = 0.5;
    run.settings.thresholdBLAST = 0.1;
    run.addSif(0, network0.sif);
    run.addSif(1, network1.sif);
    if (c.signatures) {
        run.addSignatures(0, network0.signatures);
        run.addSignatures(1, network1.signatures);
    }
    if (c.blast) {
        // The text starts with the number of names in each group, goes on with one line for each
        // name marked 1 or 2 for its group, and ends with a row of 40 values for each node of
        // group 0.
        std::string text = "30 40\n";
        for (const std::string& name : network0.names)
            text += "1 " + name + "\n";
        for (const std::string& name : network1.names)
            text += "2 " + name + "\n";
        // Around the threshold of 0.1 these give an invalid value, a valid 0, one below, one
        // exactly on it and two above, so both the BLAST value and the mix come up in the combined
        // scores.
        const char* values[] = {"-1", "0", "0.05", "0.1", "0.5", "2"};
        for (unsigned row = 0; row < 30; ++row) {
            for (unsigned column = 0; column < 40; ++column)
                text += std::string(column ? " " : "") + values[generator() % 6];
            text += "\n";
        }
        run.addBlast(text);
    }
    if (c.similarity) {
        std::string text;
        // 300 lines drawn from 30 * 40 = 1200 pairs leave most pairs unlisted, and the same pair
        // may come up more than once. The values run from 0 to 1 with both ends included.
        for (unsigned line = 0; line < 300; ++line)
            text += network0.names[generator() % 30] + " " + network1.names[generator() % 40] + " " +
                    std::to_string((generator() % 1000) / 999.0) + "\n";
        // A listed value equal to pairNullValue reads like an unlisted pair.
        text += network0.names[0] + " " + network1.names[0] + " 0.75\n";
        run.addSimilarities(0, text);
        run.settings.weightSeqSim = 0.5;
    }
}

// Stricter than ==, which takes 0.0 and -0.0 as equal; here they differ. A NaN, on the other hand,
// matches a NaN with the same bits.
bool sameBits(double a, double b) { return memcmp(&a, &b, sizeof a) == 0; }

TEST(PairScoresTest, ComputedScoresEqualTheCachedTables) {
    const ScoreCase cases[] = {
        {"undirected degrees", 0, false, false, false, false, 0},
        {"directed degrees, reference group 0", 1, true, false, false, false, 0},
        {"signatures", 0, false, true, false, false, 0},
        {"directed signatures, reference group 0", 1, true, true, false, false, 5},
        {"BLAST and similarity", 0, false, false, true, true, 0},
        {"every input, prematched, reference group 0", 1, true, true, true, true, 4},
    };
    for (const ScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedTempDir dir;
        PreparedNetworks cached, computed;
        loadCase(c, cached);
        loadCase(c, computed);
        // The only difference between the two runs. It must come before the precalculation, which
        // settles whether tables are kept.
        computed.data.setPairCacheBudget(0);
        ASSERT_TRUE(cached.prepareAndPrecalc());
        ASSERT_TRUE(computed.prepareAndPrecalc());
        const PairScores& table = cached.data.pairScores();
        const PairScores& fresh = computed.data.pairScores();
        ASSERT_TRUE(table.cached());
        ASSERT_FALSE(fresh.cached());
        ASSERT_EQ(fresh.hasSimilarity(), c.similarity);
        const uint32_t variables = cached.data.maxNodeId(c.varGroup);
        const uint32_t references = cached.data.maxNodeId(1 - c.varGroup);
        // Ids run from 0 to the count, so a row has one entry more than there are variable nodes,
        // and the loops compare the scores of empty positions as well.
        std::vector<double> tableRow(variables + 1), freshRow(variables + 1);
        for (uint32_t ref = 0; ref <= references; ++ref) {
            table.graphletRow(ref, 0, variables + 1, tableRow.data());
            // In two shares, as the threads of the candidate pass read it.
            fresh.graphletRow(ref, 0, variables / 2, freshRow.data());
            // Column ranges are half open, and the pointer stands for column 0, not for the start
            // of the share. With 30 variable nodes the shares are 0 to 14 and 15 to 30, which fill
            // the 31 entries without gap or overlap.
            fresh.graphletRow(ref, variables / 2, variables + 1, freshRow.data());
            for (uint32_t var = 0; var <= variables; ++var) {
                SCOPED_TRACE(testing::Message() << "variable " << var << " reference " << ref);
                EXPECT_TRUE(sameBits(table.nodeDist(var, ref), fresh.nodeDist(var, ref)));
                EXPECT_TRUE(sameBits(table.graphlet(var, ref), fresh.graphlet(var, ref)));
                EXPECT_TRUE(sameBits(tableRow[var], freshRow[var]));
                EXPECT_TRUE(sameBits(freshRow[var], fresh.graphlet(var, ref)));
                EXPECT_TRUE(sameBits(table.combined(var, ref), fresh.combined(var, ref)));
                if (c.similarity) {
                    EXPECT_TRUE(sameBits(table.seqSim(var, ref), fresh.seqSim(var, ref)));
                }
            }
        }
        // The printed lines must match too: the log does not show whether tables were kept.
        EXPECT_EQ(cached.lines("DataHolder:"), computed.lines("DataHolder:"));
    }
}

TEST(PairScoresTest, GraphletScoresAreThePlainDistance) {
    testsupport::ScopedTempDir dir;
    PreparedNetworks run;
    loadCase({"signatures", 0, false, true, false, false, 0}, run);
    run.data.setPairCacheBudget(0);
    ASSERT_TRUE(run.prepareAndPrecalc());
    const PairScores& scores = run.data.pairScores();
    // Variable group 0 has 30 nodes and reference group 1 has 40 in loadCase(); the loops start at
    // 0 to take in the empty positions.
    for (uint32_t y = 0; y <= 40; ++y) {
        for (uint32_t x = 0; x <= 30; ++x) {
            SCOPED_TRACE(testing::Message() << "reference " << y << " variable " << x);
            // Two empty positions score 0 and a single one scores the pairNullValue of 0.25 set by
            // loadCase(). Only two real nodes have a distance, looked up at id - 1.
            const double expected = x == 0 && y == 0 ? 0.0
                                    : x == 0 || y == 0
                                        ? 0.25
                                        : calcGraphletDistance(run.proteins.nodesById[0][x - 1],
                                                               run.proteins.nodesById[1][y - 1]);
            EXPECT_EQ(scores.graphlet(x, y), expected);
        }
    }
}

// The table is computed on every run and never written beside the inputs.
TEST(GraphletTableTest, ComputedEachRunAndNeverWritten) {
    testsupport::ScopedTempDir dir;
    auto load = [](PreparedNetworks& run) {
        run.addSif(0, "A u B\nB u C\n");
        run.addSif(1, "X u Y\n");
        run.addSignatures(0, uniformSignature("A", 1) + uniformSignature("B", 2) + uniformSignature("C", 3));
        run.addSignatures(1, uniformSignature("X", 0) + uniformSignature("Y", 7));
    };
    // Both rounds use the same directory, so a table left behind by the first could spare the
    // second its calculation; the messages must therefore appear both times.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        PreparedNetworks networks;
        load(networks);
        // Listed once the inputs are in place and before the precalculation, so a file created by
        // the run would show up in the second listing.
        const std::vector<std::string> files = directoryEntries(dir.path());
        ASSERT_TRUE(networks.prepareAndPrecalc());
        // The prefix ends in "g" to leave out the lines about setting up the node neighbors
        // vector.
        EXPECT_EQ(networks.lines("DataHolder: Setting up g"),
                  Lines{"DataHolder: Setting up graphlet score lookup matrix..."});
        EXPECT_EQ(networks.lines("DataHolder: Precalculating g"),
                  Lines{"DataHolder: Precalculating graphlet scores..."});
        EXPECT_EQ(directoryEntries(dir.path()), files);
    }
}

TEST(PairScoresTest, NodeDistancesStandInWithoutSignatures) {
    testsupport::ScopedTempDir dir;
    PreparedNetworks run;
    run.settings.pairNullValue = 0.75;
    run.addSif(0, "A d B\nB d C\n");
    run.addSif(1, "X d Y\nX d Z\nY d X\n");
    ASSERT_TRUE(run.prepareAndPrecalc());
    const PairScores& scores = run.data.pairScores();
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "row " << y << " column " << x);
            double expected = x == 0 && y == 0 ? 0.0
                              : x == 0 || y == 0
                                  ? 0.75
                                  : calcNodeDegreeDistance(run.proteins.nodesById[0][x - 1],
                                                           run.proteins.nodesById[1][y - 1]);
            EXPECT_EQ(scores.nodeDist(x, y), expected);
            // Without signatures graphlet() gives the same value as nodeDist() at every position,
            // empty ones included.
            EXPECT_EQ(scores.graphlet(x, y), expected);
        }
    }
}

TEST(CombinedScoresTest, LeavesOutTheSimilarityTermWithoutItsTable) {
    testsupport::ScopedTempDir dir;
    PreparedNetworks run;
    run.addSif(0, "A u B\n");
    run.addSif(1, "X u Y\n");
    ASSERT_TRUE(run.prepare());
    // The weight is raised between prepare() and precalc(), with no similarity input loaded. At
    // 5.0 a similarity term that slipped in would show, yet the combined score must equal the
    // graphlet score alone.
    run.settings.pairWeightSeqSim = 5.0;
    ASSERT_TRUE(run.precalc());
    EXPECT_FALSE(run.data.pairScores().hasSimilarity());
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(run.data.pairScores().combined(x, y), run.data.pairScores().graphlet(x, y));
}

// Group 0 {A, B}, group 1 {X, Y, Z}; BLAST rows A and B over X, Y, Z.
const char* kBlast =
    "2 3\n1 A\n2 X\n1 B\n2 Y\n2 Z\n"
    "0.0 -1 0.5\n"
    "0.5000001 -2 3.0\n";

TEST(CombinedScoresTest, BlastBelowTheThresholdReplacesTheMix) {
    for (unsigned varGroup : {0u, 1u}) {
        SCOPED_TRACE(varGroup);
        testsupport::ScopedTempDir dir;
        PreparedNetworks run;
        run.settings.varGroup = varGroup;
        run.settings.thresholdBLAST = 0.5;
        run.settings.pairNullValue = 0.3;
        run.settings.pairWeightNodeDist = 2.0;
        run.addSif(0, "A u B\n");
        run.addSif(1, "X u Y\nY u Z\n");
        run.addBlast(kBlast);
        ASSERT_TRUE(run.prepareAndPrecalc());
        const PairScores& scores = run.data.pairScores();
        // Names are passed group 0 first, but PairScores wants the variable id first, so the pair
        // is turned round when group 1 is the variable one.
        auto ids = [&](const std::string& name0, const std::string& name1) {
            const uint32_t id0 = run.node(0, name0)->id, id1 = run.node(1, name1)->id;
            return varGroup == 0 ? std::make_pair(id0, id1) : std::make_pair(id1, id0);
        };
        auto combined = [&](const std::string& name0, const std::string& name1) {
            const auto pair = ids(name0, name1);
            return scores.combined(pair.first, pair.second);
        };
        // The score where BLAST does not decide: the node distance times its weight of 2.0 plus
        // the graphlet score taken once.
        auto mix = [&](const std::string& name0, const std::string& name1) {
            const auto pair = ids(name0, name1);
            return scores.nodeDist(pair.first, pair.second) * 2.0 + scores.graphlet(pair.first, pair.second);
        };
        EXPECT_EQ(combined("A", "X"), 0.0);  // a BLAST value of 0 is valid
        EXPECT_EQ(combined("A", "Z"), 0.5);  // exactly the threshold
        // 0.5000001 lies just above the threshold, so the mix stands. The next two get the mix for
        // other reasons: A and Y have the invalid value -1, and the 3.0 of B and Z is far above
        // the threshold.
        EXPECT_EQ(combined("B", "X"), mix("B", "X"));
        EXPECT_EQ(combined("A", "Y"), mix("A", "Y"));
        EXPECT_EQ(combined("B", "Z"), mix("B", "Z"));
        EXPECT_EQ(scores.combined(0, 0), 0.0);
        // With one empty position both scores are the null value, so the mix is 0.3 * 2 + 0.3 =
        // 0.9. Rounding may differ from that of 0.3 * 3, hence the comparison with a small
        // tolerance.
        EXPECT_DOUBLE_EQ(scores.combined(0, 1), 0.3 * 3);
        EXPECT_DOUBLE_EQ(scores.combined(1, 0), 0.3 * 3);
        // The two negative values are invalid, 2 of 6 or 33.333%. The other four add up to 0 + 0.5
        // + 0.5000001 + 3 = 4.0000001, which six decimals show as 4.000000, with an average of 1.
        // Values above the threshold count here too, and the figures do not depend on varGroup.
        EXPECT_EQ(run.lines("BLAST:"),
                  (Lines{
                      "BLAST: Score Sum: 4.000000  (used 4 entries, 66.667%)",
                      "BLAST: Score Avg: 1.000000",
                      "BLAST: Score Lowest: 0.000000",
                      "BLAST: Score Highest: 3.000000",
                      "BLAST: Invalid Entries: 2  (33.333%)",
                  }));
    }
}

}  // namespace
