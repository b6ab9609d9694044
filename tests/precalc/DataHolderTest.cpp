#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PreparedNetworks.h"
#include "support/TestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Undirected path prefix1 - prefix2 - ... - prefix<nodes>.
std::string pathSif(const std::string& prefix, unsigned nodes) {
    std::string text;
    for (unsigned k = 1; k < nodes; ++k)
        text += prefix + std::to_string(k) + " u " + prefix + std::to_string(k + 1) + "\n";
    return text;
}

class DataHolderTest : public testing::Test {
protected:
    testsupport::ScopedTempDir dir;
    PreparedNetworks run;
};

TEST_F(DataHolderTest, RefusesUnappliedSettings) {
    run.addSif(0, pathSif("a", 2));
    run.addSif(1, pathSif("b", 2));
    run.data.setProteins(&run.proteins);
    EXPECT_FALSE(run.precalc());
    EXPECT_EQ(run.output, "DataHolder: ERROR: UserSetting::CheckAndApply() not called!");
    EXPECT_FALSE(run.data.precalculated());
}

TEST_F(DataHolderTest, PrintsEveryStepInOrder) {
    run.addSif(0, pathSif("a", 3));
    run.addSif(1, "b1 d b2\nb2 d b3\n");
    ASSERT_TRUE(run.prepareAndPrecalc());
    EXPECT_TRUE(run.data.precalculated());
    EXPECT_EQ(run.lines("DataHolder:"),
              (Lines{
                  "DataHolder: No BLAST data present, using dummy entries...",
                  "DataHolder: Transferring connection lookup matrix, group 0 ...",
                  "DataHolder: Generating inverted matrix...",
                  "DataHolder: Transferring connection lookup matrix, group 1 ...",
                  "DataHolder: Generating inverted matrix...",
                  "DataHolder: Setting up node neighbors vector, group 0 ...",
                  "DataHolder: Setting up node neighbors vector, group 1 ...",
                  "DataHolder: First not prematched index: 0",
                  "DataHolder: Graphs have directed edges, using slower GED calculation.",
                  "DataHolder: Total edge count: 4",
                  "DataHolder: Worst GED score: 4.000000",
                  "DataHolder: Precalculating node distance scores...",
                  "DataHolder: No graphlet data present, using node distance values...",
                  "DataHolder: Max variable  node ID: 3",
                  "DataHolder: Max reference node ID: 3",
                  "DataHolder: Max variable  node degree: 2",
                  "DataHolder: Max reference node degree: 2",
                  "DataHolder: variable edge amount: 2",
                  "DataHolder: reference edge amount: 2",
                  "DataHolder: Generating default mappings...",
                  "DataHolder: Var group = 0, ref group = 1",
                  "DataHolder: Precalculating BLAST & graphlets combined score...",
                  "DataHolder: BLAST matrix cleared, no longer needed",
                  "DataHolder: Done!",
              }));
    EXPECT_TRUE(run.lines("BLAST:").empty());
    EXPECT_EQ(run.data.blastScores().data, nullptr);
}

TEST_F(DataHolderTest, DefaultMappingsLeaveRoomForEveryNode) {
    for (unsigned varGroup : {0u, 1u}) {
        SCOPED_TRACE(varGroup);
        PreparedNetworks local;
        local.settings.varGroup = varGroup;
        local.addSif(varGroup, pathSif("v", 3));
        local.addSif(1 - varGroup, pathSif("r", 5));
        ASSERT_TRUE(local.prepareAndPrecalc());
        const DataHolder& data = local.data;
        EXPECT_EQ(data.varMapping().ids, (std::vector<uint32_t>{1, 2, 3, 0, 0, 0, 0, 0}));
        EXPECT_EQ(data.refMapping().ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 0, 0, 0}));
        // Id 0, an empty position, has no node and no links.
        for (unsigned g : {0u, 1u}) {
            EXPECT_EQ(data.nodeOf(g, 0), nullptr);
            EXPECT_EQ(data.degree(g, 0), 0u);
            for (const ProteinNode* node : local.proteins.nodesById[g]) {
                EXPECT_EQ(data.nodeOf(g, node->id), node);
                EXPECT_EQ(data.degree(g, node->id), node->adjacent.size());
            }
        }
        EXPECT_FALSE(data.varMapping().hashValid);
        EXPECT_EQ(data.maxNodeId(varGroup), 3u);
        EXPECT_EQ(data.maxNodeId(1 - varGroup), 5u);
        EXPECT_EQ(data.nodeDistScores().width, 4u);
        EXPECT_EQ(data.nodeDistScores().height, 6u);
        EXPECT_EQ(data.combinedScores().shift, 2u);
    }
}

TEST_F(DataHolderTest, WorstGEDScoreCountsLinkedPairs) {
    run.addSif(0, pathSif("a", 11));
    run.addSif(1, pathSif("b", 13));
    ASSERT_TRUE(run.prepareAndPrecalc());
    EXPECT_EQ(run.data.edgeCount(0), 10u);
    EXPECT_EQ(run.data.edgeCount(1), 12u);
    EXPECT_EQ(run.data.totalEdgeCount(), 22u);
    EXPECT_EQ(run.data.worstGEDScore(), 22.0);
    EXPECT_FALSE(run.data.directedEdges());
}

TEST_F(DataHolderTest, WorstGEDScoreNeverGoesBelowMinusOneCosts) {
    double* costs[] = {&run.settings.edgeAddedGEDScore, &run.settings.edgeRemovedGEDScore,
                       &run.settings.edgeSubstitutedGEDScore, &run.settings.edgeFlippedGEDScore,
                       &run.settings.edgeDirectedToUndirectedGEDScore,
                       &run.settings.edgeUndirectedToDirectedGEDScore,
                       &run.settings.nodeAddedGEDScore, &run.settings.nodeRemovedGEDScore};
    for (double* cost : costs)
        *cost = -5.0;
    run.addSif(0, pathSif("a", 3));
    run.addSif(1, pathSif("b", 4));
    ASSERT_TRUE(run.prepareAndPrecalc());
    EXPECT_EQ(run.data.worstGEDScore(), -1.0 * 7 + 5 * -1.0);
}

TEST_F(DataHolderTest, GEDCostsFollowTheEdgeStateCodes) {
    run.settings.edgeAddedGEDScore = 2;
    run.settings.edgeRemovedGEDScore = 3;
    run.settings.edgeSubstitutedGEDScore = 4;
    run.settings.edgeFlippedGEDScore = 5;
    run.settings.edgeUndirectedToDirectedGEDScore = 6;
    run.settings.edgeDirectedToUndirectedGEDScore = 7;
    run.settings.nodeAddedGEDScore = 8;
    run.settings.nodeRemovedGEDScore = 9;
    run.addSif(0, pathSif("a", 2));
    run.addSif(1, pathSif("b", 2));
    ASSERT_TRUE(run.prepareAndPrecalc());
    const double expected[kGEDTallies] = {0, 3, 3, 3, 2, 4, 5, 6, 2, 5, 4, 6, 2, 7, 7, 4, 8, 9};
    for (unsigned code = 0; code < kGEDTallies; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(run.data.gedCost()[code], expected[code]);
    }
}

// Over 64 nodes, so the packed rows span several words and the links of the
// last and first columns of a word meet across a word boundary.
TEST_F(DataHolderTest, PackedTablesMatchTheByteTableAndTheNodeLists) {
    run.addSif(0, pathSif("a", 130) + "a1 d a70\na129 d a64\n");
    run.addSif(1, pathSif("b", 3));
    ASSERT_TRUE(run.prepareAndPrecalc());
    for (unsigned g = 0; g < 2; ++g) {
        const LookupMatrix<uint8_t>& bytes = run.data.connOut(g);
        const LookupMatrix<uint64_t>& bits = run.data.connOutBits(g);
        ASSERT_EQ(bits.width, (bytes.width + 63) / 64);
        ASSERT_EQ(bits.height, bytes.height);
        for (uint32_t i = 0; i < bytes.height; ++i) {
            for (uint32_t j = 0; j < bytes.width; ++j) {
                SCOPED_TRACE(testing::Message() << "group " << g << " row " << i << " column " << j);
                ASSERT_EQ(bits.at(j / 64, i) >> (j % 64) & 1, bytes.at(j, i));
            }
        }
        const std::vector<uint32_t>& start = run.data.neighborStart(g);
        ASSERT_EQ(start.size(), run.proteins.nodesById[g].size() + 2);
        for (const ProteinNode* node : run.proteins.nodesById[g]) {
            SCOPED_TRACE(testing::Message() << "group " << g << " node " << node->id);
            const uint32_t* packed = run.data.neighborIds(g).data();
            EXPECT_EQ(std::vector<uint32_t>(packed + start[node->id], packed + start[node->id + 1]),
                      node->neighbors.ids);
        }
    }
}

TEST_F(DataHolderTest, ConnectionTablesAndNeighbourLists) {
    // Group 0: a mutual pair A <-> B and a one-way edge B -> C.
    run.addSif(0, "A d B\nB d A\nB d C\n");
    run.addSif(1, pathSif("x", 2));
    ASSERT_TRUE(run.prepareAndPrecalc());
    const DataHolder& data = run.data;
    const ProteinNode* a = run.node(0, "A");
    const ProteinNode* b = run.node(0, "B");
    const ProteinNode* c = run.node(0, "C");
    EXPECT_TRUE(data.directedEdges());
    EXPECT_EQ(data.edgeCount(0), 2u);
    EXPECT_EQ(data.maxDegree(0), 2u);

    ASSERT_EQ(data.connIn(0).width, 4u);
    ASSERT_EQ(data.connIn(0).height, 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        for (uint32_t j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "row " << i << " column " << j);
            bool edgeJtoI = (j == a->id && i == b->id) || (j == b->id && i == a->id) ||
                            (j == b->id && i == c->id);
            EXPECT_EQ(data.connIn(0).at(j, i), edgeJtoI ? 1 : 0);
            EXPECT_EQ(data.connOut(0).at(i, j), edgeJtoI ? 1 : 0);
        }
    }
    EXPECT_EQ(a->neighbors.ids, (std::vector<uint32_t>{b->id}));
    EXPECT_EQ(a->mutualNeighbors.ids, (std::vector<uint32_t>{b->id}));
    EXPECT_TRUE(a->outNeighbors.ids.empty());
    EXPECT_TRUE(a->inNeighbors.ids.empty());
    EXPECT_EQ(b->mutualNeighbors.nodes, (std::vector<const ProteinNode*>{a}));
    EXPECT_EQ(b->outNeighbors.nodes, (std::vector<const ProteinNode*>{c}));
    EXPECT_EQ(c->inNeighbors.nodes, (std::vector<const ProteinNode*>{b}));
    EXPECT_EQ(b->neighbors.size(), 2u);
    EXPECT_TRUE(run.proteins.connMatrix[0].empty());  // released once copied
}

// Every link is in both byte tables and, both ways, in the packed one.
TEST_F(DataHolderTest, UndirectedNetworksHaveEqualInAndOutTables) {
    run.settings.forceUndirectedEdges = 1;
    run.addSif(0, "A d B\nB d C\n");
    run.addSif(1, "X d Y\n");
    ASSERT_TRUE(run.prepareAndPrecalc());
    EXPECT_FALSE(run.data.directedEdges());
    const ProteinNode* b = run.node(0, "B");
    for (unsigned g = 0; g < 2; ++g)
        for (uint32_t i = 0; i < run.data.connIn(g).height; ++i)
            for (uint32_t j = 0; j < run.data.connIn(g).width; ++j)
                EXPECT_EQ(run.data.connIn(g).at(j, i), run.data.connOut(g).at(j, i));
    for (const char* name : {"A", "C"}) {
        const ProteinNode* other = run.node(0, name);
        EXPECT_EQ(run.data.connOutBits(0).at(0, b->id) >> other->id & 1, 1u);
        EXPECT_EQ(run.data.connOutBits(0).at(0, other->id) >> b->id & 1, 1u);
    }
    EXPECT_EQ(
        run.lines("DataHolder: Graphs"),
        Lines{"DataHolder: Graphs have only undirected edges, can use faster GED calculation."});
}

TEST_F(DataHolderTest, FirstNotPrematched) {
    struct Case {
        const char* name;
        std::string variable, reference;
        unsigned matchSameNames;
        uint32_t expected;
        Lines message;
    } cases[] = {
        {"every variable node prematched", "A u B\nC u D\n", "A u B\nC u D\nE u F\n", 1, 4, {}},
        {"no prematching", "A u B\n", "A u B\n", 0, 0,
         {"DataHolder: First not prematched index: 0"}},
        {"some prematched", "A u B\nB u X\n", "A u B\nY u Z\n", 1, 2,
         {"DataHolder: First not prematched index: 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedNetworks local;
        local.settings.matchSameNames = c.matchSameNames;
        local.addSif(0, c.variable);
        local.addSif(1, c.reference);
        ASSERT_TRUE(local.prepareAndPrecalc());
        EXPECT_EQ(local.data.firstNotPrematched(), c.expected);
        EXPECT_EQ(local.lines("DataHolder: First"), c.message);
        EXPECT_TRUE(local.lines("DataHolder: WARNING").empty());
    }
}

TEST_F(DataHolderTest, InconsistentPrematchingIsDisabled) {
    // A and B are prematched (ids 1 and 2 in both groups); then A of group 0
    // loses its flag, so B of group 0 sits beyond the first unmatched position.
    run.addSif(0, "A u B\nB u C\n");
    run.addSif(1, "A u B\nB u D\n");
    ASSERT_TRUE(run.prepare());
    const_cast<ProteinNode*>(run.node(0, "A"))->prematched = false;
    ASSERT_TRUE(run.precalc());
    EXPECT_EQ(run.lines("DataHolder: WARNING"),
              (Lines{
                  "DataHolder: WARNING: Different prematch state at mapping index 0",
                  "DataHolder: WARNING: Prematched node id out-of-order, ignoring: B in network 1",
                  "DataHolder: WARNING: Different prematch state at mapping index 1",
                  "DataHolder: WARNING: Node prematching is messed up, disabling that altogether.",
              }));
    EXPECT_EQ(run.data.firstNotPrematched(), 0u);
    for (unsigned g = 0; g < 2; ++g)
        for (const ProteinNode* node : run.proteins.nodesById[g])
            EXPECT_FALSE(node->prematched) << node->proto->name;
}

}  // namespace
