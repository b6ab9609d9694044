/*
 * Runs the precalculation of DataHolder on networks written as SIF text and checks what it prints
 * and what it stores, from mappings and edge counts to GED costs, link tables and neighbour lists.
 * Settings and inputs go in first. Then prepareAndPrecalc() does the work, or prepare() and
 * precalc() are called apart where a test changes something in between. Node ids start at 1 and id
 * 0 is an empty position, so a node is found at index id - 1 of its group's list.
 */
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
    // One line for each edge, so n nodes give n - 1 lines: prefix "a" with 3 nodes gives "a1 u a2"
    // and "a2 u a3". With 0 or 1 nodes the loop never runs and the text is empty.
    for (unsigned k = 1; k < nodes; ++k)
        text += prefix + std::to_string(k) + " u " + prefix + std::to_string(k + 1) + "\n";
    return text;
}

// A new fixture is built for each test, so settings and output do not carry over. Members are
// built in the order declared and destroyed in reverse: the temporary directory is there before
// run is built and goes after it.
class DataHolderTest : public testing::Test {
protected:
    testsupport::ScopedTempDir dir;
    PreparedNetworks run;
};

TEST_F(DataHolderTest, RefusesUnappliedSettings) {
    run.addSif(0, pathSif("a", 2));
    run.addSif(1, pathSif("b", 2));
    // The proteins are handed over by hand because prepare() is not called here, so precalc()
    // meets settings that were never applied. The error must be the whole output, which shows that
    // no printing step ran before the check.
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
    // The list is compared whole, so a missing, extra or moved step fails. The numbers follow from
    // the inputs: two paths of 3 nodes have 2 + 2 = 4 edges and a middle node of degree 2, and the
    // one-way links of group 1 alone are enough to select the slower GED calculation.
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
}

TEST_F(DataHolderTest, DefaultMappingsLeaveRoomForEveryNode) {
    for (unsigned varGroup : {0u, 1u}) {
        SCOPED_TRACE(varGroup);
        PreparedNetworks local;
        local.settings.varGroup = varGroup;
        // The path of 3 is the variable network in both rounds, whichever group holds it, so the
        // same expected mappings serve with the groups swapped.
        local.addSif(varGroup, pathSif("v", 3));
        local.addSif(1 - varGroup, pathSif("r", 5));
        ASSERT_TRUE(local.prepareAndPrecalc());
        const DataHolder& data = local.data;
        // Both mappings have 3 + 5 = 8 positions: the side's own ids first, then 0 for empty. That
        // leaves room for each node of either side to stand opposite an empty position.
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
        EXPECT_EQ(data.pairScores().variableCount(), 3u);
        EXPECT_EQ(data.pairScores().referenceCount(), 5u);
    }
}

TEST_F(DataHolderTest, WorstGEDScoreCountsLinkedPairs) {
    run.addSif(0, pathSif("a", 11));
    run.addSif(1, pathSif("b", 13));
    ASSERT_TRUE(run.prepareAndPrecalc());
    EXPECT_EQ(run.data.edgeCount(0), 10u);
    EXPECT_EQ(run.data.edgeCount(1), 12u);
    EXPECT_EQ(run.data.totalEdgeCount(), 22u);
    // The worst score equals the 10 + 12 edges of both networks, so with the default costs the 24
    // nodes add nothing to it.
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
    // The paths have 3 + 4 = 7 nodes and 2 + 3 = 5 edges, so the expected value is -7 - 5 = -12,
    // as though each cost of -5 counted as -1.
    EXPECT_EQ(run.data.worstGEDScore(), -1.0 * 7 + 5 * -1.0);
}

TEST_F(DataHolderTest, GEDCostsFollowTheEdgeStateCodes) {
    // The eight costs all differ, so an entry that took the wrong one cannot compare equal by
    // chance.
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
    // Codes 0 to 15 are 4 * after + before, where each state is a pair of link bits: 0 no link, 1
    // and 2 one-way in either direction, 3 both ways. Code 7 = 4 * 1 + 3 turns an undirected edge
    // into a directed one and costs 6, while code 13 = 4 * 3 + 1 is the reverse and costs 7. Codes
    // 16 and 17 stand apart for an added and a removed node.
    const double expected[kGEDTallies] = {0, 3, 3, 3, 2, 4, 5, 6, 2, 5, 4, 6, 2, 7, 7, 4, 8, 9};
    for (unsigned code = 0; code < kGEDTallies; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(run.data.gedCost()[code], expected[code]);
    }
}

// The link tables against the links as the registry holds them: every pair
// of ids, id 0 included, in both directions. Without one-way links one bit a
// pair is kept, else two. Over 64 nodes the rows span several words and
// links meet across a word boundary.
TEST_F(DataHolderTest, LinkTablesHoldExactlyTheLinks) {
    // The member directed is the expected outcome, not a setting: true where a one-way link
    // remains in either group after forceUndirected has had its effect.
    struct Case {
        const char* name;
        std::string sif0, sif1;
        bool forceUndirected;
        bool directed;
    };
    const Case cases[] = {
        {"one-way and mutual links", "A d B\nB d A\nB d C\n", pathSif("x", 2), false, true},
        {"undirected", "A d B\nB d C\n", "X d Y\n", true, false},
        {"one-way links in the second group only", pathSif("a", 3), "X d Y\nY d Z\nZ d Y\n", false, true},
        {"rows of several words", pathSif("a", 130) + "a1 d a70\na129 d a64\n", pathSif("b", 3), false, true},
        {"rows of several words, undirected", pathSif("a", 130) + "a1 d a70\na129 d a64\n", pathSif("b", 3),
         true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        testsupport::ScopedTempDir caseDir;
        PreparedNetworks networks;
        networks.settings.forceUndirectedEdges = test.forceUndirected;
        networks.addSif(0, test.sif0);
        networks.addSif(1, test.sif1);
        ASSERT_TRUE(networks.prepareAndPrecalc());
        const DataHolder& data = networks.data;
        EXPECT_EQ(data.directedEdges(), test.directed);
        EXPECT_EQ(networks.lines("DataHolder: Graphs"),
                  Lines{test.directed ? "DataHolder: Graphs have directed edges, using slower GED calculation."
                                      : "DataHolder: Graphs have only undirected edges, can use faster GED calculation."});
        for (unsigned g = 0; g < 2; ++g) {
            // Just one of the two tables exists, and the choice holds for both groups together: a
            // one-way link in one group gives the other group two-bit codes as well.
            EXPECT_EQ(data.linkCodes(g).data != nullptr, test.directed);
            EXPECT_EQ(data.connOutBits(g).data == nullptr, test.directed);
        }
        for (unsigned g = 0; g < 2; ++g) {
            const std::vector<ProteinNode*>& nodes = networks.proteins.nodesById[g];
            // Id 0 has to be ruled out before the lookup, since from - 1 would wrap round to
            // 4294967295 and read far outside the list.
            auto linked = [&](uint32_t from, uint32_t to) {
                return from != 0 && to != 0 && nodes[from - 1]->successors.count(nodes[to - 1]) != 0;
            };
            for (uint32_t from = 0; from <= nodes.size(); ++from) {
                for (uint32_t to = 0; to <= nodes.size(); ++to) {
                    SCOPED_TRACE(testing::Message() << "group " << g << ", " << from << " to " << to);
                    // Bit 0 is the link from -> to and bit 1 the link back. A one-way B -> C reads
                    // 1 as (B, C) and 2 as (C, B); a mutual pair reads 3 either way.
                    const unsigned expected = unsigned(linked(from, to)) | unsigned(linked(to, from)) << 1;
                    // ASSERT ends the test at the first mismatch. With 130 nodes there are 131 *
                    // 131 = 17161 pairs, and a faulty table could otherwise report thousands of
                    // them.
                    ASSERT_EQ(data.linkBits(g, from, to), expected);
                    // The tables are also read directly, past linkBits(). In the one-bit table a
                    // set bit means a link both ways, so the factor 3 turns it into code 3 and
                    // leaves 0 as it is.
                    if (test.directed)
                        ASSERT_EQ(packedPair(data.linkCodes(g).row(from), to), expected);
                    else
                        ASSERT_EQ(packedBit(data.connOutBits(g).row(from), to) * 3, expected);
                }
            }
            // The start table is indexed by id: an entry for id 0, one for each node and a closing
            // one, hence nodes + 2. The neighbours of an id run from start[id] up to but not
            // including start[id + 1], and the closing entry lets the last node follow the same
            // rule.
            const std::vector<uint32_t>& start = data.neighborStart(g);
            ASSERT_EQ(start.size(), nodes.size() + 2);
            for (const ProteinNode* node : nodes) {
                SCOPED_TRACE(testing::Message() << "group " << g << " node " << node->id);
                const uint32_t* packed = data.neighborIds(g).data();
                EXPECT_EQ(std::vector<uint32_t>(packed + start[node->id], packed + start[node->id + 1]),
                          node->neighbors.ids);
            }
        }
    }
}

TEST_F(DataHolderTest, NeighbourListsByDirection) {
    // Group 0: a mutual pair A <-> B and a one-way edge B -> C.
    run.addSif(0, "A d B\nB d A\nB d C\n");
    run.addSif(1, pathSif("x", 2));
    ASSERT_TRUE(run.prepareAndPrecalc());
    const DataHolder& data = run.data;
    const ProteinNode* a = run.node(0, "A");
    const ProteinNode* b = run.node(0, "B");
    const ProteinNode* c = run.node(0, "C");
    // Three SIF lines but two edges, as the mutual pair counts once. B, linked to A and C, has the
    // highest degree.
    EXPECT_EQ(data.edgeCount(0), 2u);
    EXPECT_EQ(data.maxDegree(0), 2u);
    // The list neighbors holds a linked node once, whatever the direction, and the other three
    // lists split it up: for B, A is found under mutualNeighbors and C under outNeighbors.
    EXPECT_EQ(a->neighbors.ids, (std::vector<uint32_t>{b->id}));
    EXPECT_EQ(a->mutualNeighbors.ids, (std::vector<uint32_t>{b->id}));
    EXPECT_TRUE(a->outNeighbors.ids.empty());
    EXPECT_TRUE(a->inNeighbors.ids.empty());
    EXPECT_EQ(b->mutualNeighbors.nodes, (std::vector<const ProteinNode*>{a}));
    EXPECT_EQ(b->outNeighbors.nodes, (std::vector<const ProteinNode*>{c}));
    EXPECT_EQ(c->inNeighbors.nodes, (std::vector<const ProteinNode*>{b}));
    EXPECT_EQ(b->neighbors.size(), 2u);
}

TEST_F(DataHolderTest, FirstNotPrematched) {
    // The expected index counts from 0, so it equals the number of prematched nodes in front. In
    // the last case A and B take ids 1 and 2, and index 2 is the first free position. In the first
    // case all four variable nodes match, so the result is 4, past the last of them, and no line
    // is printed.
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
    // The flag has to change after prepare() has set ids and flags and before precalc() reads
    // them. The cast is needed because node() hands out a const pointer.
    const_cast<ProteinNode*>(run.node(0, "A"))->prematched = false;
    ASSERT_TRUE(run.precalc());
    // At index 0 the two A nodes disagree. B of group 0 still has its flag but comes after an
    // unmatched node, so it is ignored and then disagrees with B of group 1 at index 1. The
    // message counts networks from 1, so group 0 is network 1.
    EXPECT_EQ(run.lines("DataHolder: WARNING"),
              (Lines{
                  "DataHolder: WARNING: Different prematch state at mapping index 0",
                  "DataHolder: WARNING: Prematched node id out-of-order, ignoring: B in network 1",
                  "DataHolder: WARNING: Different prematch state at mapping index 1",
                  "DataHolder: WARNING: Node prematching is messed up, disabling that altogether.",
              }));
    // Bad flags do not make precalc() fail. It goes on without prematching, so the boundary falls
    // to 0 and the flags are cleared in both groups, those of the untouched group 1 included.
    EXPECT_EQ(run.data.firstNotPrematched(), 0u);
    for (unsigned g = 0; g < 2; ++g)
        for (const ProteinNode* node : run.proteins.nodesById[g])
            EXPECT_FALSE(node->prematched) << node->proto->name;
}

}  // namespace
