#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "precalc/PairDistances.h"
#include "support/DirectoryListing.h"
#include "support/PreparedNetworks.h"
#include "support/TestSupport.h"
#include "threads/ThreadPool.h"

namespace {

using Lines = std::vector<std::string>;

// A random network of `nodes` proteins named prefix0.. and its signatures.
struct RandomNetwork {
    std::string sif, signatures;
    RandomNetwork(const std::string& prefix, unsigned nodes, unsigned seed) {
        std::mt19937 generator(seed);
        for (unsigned k = 0; k < nodes; ++k) {
            std::string name = prefix + std::to_string(k);
            sif += name + (generator() % 3 ? " u " : " d ") + prefix +
                   std::to_string((k + 1 + generator() % (nodes - 1)) % nodes) + "\n";
            signatures += name;
            for (int i = 0; i < 73; ++i)
                signatures += " " + std::to_string(generator() % 2 ? 0 : generator() % 5000);
            signatures += "\n";
        }
    }
};

void loadRandomNetworks(PreparedNetworks& run) {
    RandomNetwork variable("v", 30, 1), reference("r", 40, 2);
    run.addSif(0, variable.sif);
    run.addSignatures(0, variable.signatures);
    run.addSif(1, reference.sif);
    run.addSignatures(1, reference.signatures);
}

TEST(GraphletTableTest, PoolComputesTheSameTableAsOneThread) {
    testsupport::ScopedTempDir dir;
    ThreadPool pool;
    pool.start(3);
    PreparedNetworks pooled, serial;
    for (PreparedNetworks* run : {&pooled, &serial}) {
        run->settings.noWorkfiles = 1;
        run->settings.pairNullValue = 0.25;
        loadRandomNetworks(*run);
    }
    ASSERT_TRUE(pooled.prepareAndPrecalc(&pool));
    ASSERT_TRUE(serial.prepareAndPrecalc(nullptr));

    const LookupMatrix<double>& table = pooled.data.graphletScores();
    ASSERT_EQ(table.width, 31u);
    ASSERT_EQ(table.height, 41u);
    ASSERT_EQ(serial.data.graphletScores().width, table.width);
    ASSERT_EQ(serial.data.graphletScores().height, table.height);
    for (uint32_t y = 0; y < table.height; ++y) {
        for (uint32_t x = 0; x < table.width; ++x) {
            SCOPED_TRACE(testing::Message() << "row " << y << " column " << x);
            EXPECT_EQ(table.at(x, y), serial.data.graphletScores().at(x, y));
            double expected = x == 0 && y == 0 ? 0.0
                              : x == 0 || y == 0
                                  ? 0.25
                                  : calcGraphletDistance(pooled.proteins.nodesById[0][x - 1],
                                                         pooled.proteins.nodesById[1][y - 1]);
            EXPECT_EQ(table.at(x, y), expected);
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
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        PreparedNetworks networks;
        load(networks);
        const std::vector<std::string> files = directoryEntries(dir.path());
        ASSERT_TRUE(networks.prepareAndPrecalc());
        EXPECT_EQ(networks.lines("DataHolder: Setting up g"),
                  Lines{"DataHolder: Setting up graphlet score lookup matrix..."});
        EXPECT_EQ(networks.lines("DataHolder: Precalculating g"),
                  Lines{"DataHolder: Precalculating graphlet scores..."});
        EXPECT_EQ(directoryEntries(dir.path()), files);
    }
}

TEST(GraphletTableTest, NodeDistancesStandInWithoutSignatures) {
    testsupport::ScopedTempDir dir;
    PreparedNetworks run;
    run.settings.pairNullValue = 0.75;
    run.addSif(0, "A d B\nB d C\n");
    run.addSif(1, "X d Y\nX d Z\nY d X\n");
    ASSERT_TRUE(run.prepareAndPrecalc());
    const DataHolder& data = run.data;
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << "row " << y << " column " << x);
            double expected = x == 0 && y == 0 ? 0.0
                              : x == 0 || y == 0
                                  ? 0.75
                                  : calcNodeDegreeDistance(run.proteins.nodesById[0][x - 1],
                                                           run.proteins.nodesById[1][y - 1]);
            EXPECT_EQ(data.nodeDistScores().at(x, y), expected);
            EXPECT_EQ(data.graphletScores().at(x, y), expected);
        }
    }
}

TEST(CombinedScoresTest, LeavesOutTheSimilarityTermWithoutItsTable) {
    testsupport::ScopedTempDir dir;
    PreparedNetworks run;
    run.addSif(0, "A u B\n");
    run.addSif(1, "X u Y\n");
    ASSERT_TRUE(run.prepare());
    run.settings.pairWeightSeqSim = 5.0;
    ASSERT_TRUE(run.precalc());
    EXPECT_EQ(run.data.seqSimScores().width, 0u);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(run.data.combinedScores().at(x, y), run.data.graphletScores().at(x, y));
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
        const DataHolder& data = run.data;
        auto combined = [&](const std::string& name0, const std::string& name1) {
            const ProteinNode* node0 = run.node(0, name0);
            const ProteinNode* node1 = run.node(1, name1);
            return varGroup == 0 ? data.combinedScores().at(node0->id, node1->id)
                                 : data.combinedScores().at(node1->id, node0->id);
        };
        auto mix = [&](const std::string& name0, const std::string& name1) {
            const ProteinNode* node0 = run.node(0, name0);
            const ProteinNode* node1 = run.node(1, name1);
            uint32_t x = varGroup == 0 ? node0->id : node1->id;
            uint32_t y = varGroup == 0 ? node1->id : node0->id;
            return data.nodeDistScores().at(x, y) * 2.0 + data.graphletScores().at(x, y);
        };
        EXPECT_EQ(combined("A", "X"), 0.0);  // a BLAST value of 0 is valid
        EXPECT_EQ(combined("A", "Z"), 0.5);  // exactly the threshold
        EXPECT_EQ(combined("B", "X"), mix("B", "X"));
        EXPECT_EQ(combined("A", "Y"), mix("A", "Y"));
        EXPECT_EQ(combined("B", "Z"), mix("B", "Z"));
        EXPECT_EQ(data.combinedScores().at(0, 0), 0.0);
        EXPECT_DOUBLE_EQ(data.combinedScores().at(0, 1), 0.3 * 3);
        EXPECT_DOUBLE_EQ(data.combinedScores().at(1, 0), 0.3 * 3);
        EXPECT_EQ(run.lines("BLAST:"),
                  (Lines{
                      "BLAST: Score Sum: 4.000000  (used 4 entries, 66.667%)",
                      "BLAST: Score Avg: 1.000000",
                      "BLAST: Score Lowest: 0.000000",
                      "BLAST: Score Highest: 3.000000",
                      "BLAST: Invalid Entries: 2  (33.333%)",
                  }));
        EXPECT_EQ(data.blastScores().width, 0u);
    }
}

}  // namespace
