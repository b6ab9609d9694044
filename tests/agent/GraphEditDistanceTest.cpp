/*
 * Checks the graph edit distance tallies on networks small enough to count by hand. Each worked
 * example goes through a fixture, a mapping written as node names and an index from node id to
 * position; the tally functions then add to a GEDInfo that is compared by its non-zero counts. Two
 * further tests pin down what the index and the tallies do with values that are already there.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AlignmentFixture.h"
#include "agent/GraphEditDistance.h"

namespace {

// Real positions start at 0, so -1 cannot be mistaken for one.
const int kWholeMapping = -1;

struct TallyCase {
    const char* what;
    const char* variableSif;
    const char* referenceSif;
    std::vector<std::string> mapping;  // variable node names per position
    int position;                      // kWholeMapping: every position
    std::map<unsigned, uint32_t> expected;
};

// A with links of each direction (to B, from C, both ways with D) sits at an
// empty position; B, C and D face reference nodes with one link each to a
// reference node whose position holds nothing.
const char* const kStarVariable = "A d B\nC d A\nA u D\n";
const char* const kStarReference = "P u X\nQ u Y\nR u Z\n";
// Ten positions, one for each of the four variable and six reference nodes. The reference nodes
// take positions 0 to 5, so A at 6 faces nothing and 7 to 9 are empty on both sides.
const std::vector<std::string> kStarMapping = {"B", "C", "D", "", "", "", "A", "", "", ""};

TEST(GraphEditDistanceTest, TalliesOfWorkedExamples) {
    const std::vector<TallyCase> cases = {
        {"kept undirected link", "A u B\n", "X u Y\n", {"A", "B", "", ""}, kWholeMapping, {{15, 2}}},
        {"kept link, crossed pairing", "A u B\n", "X u Y\n", {"B", "A", "", ""}, kWholeMapping, {{15, 2}}},
        {"kept link at one position", "A u B\n", "X u Y\n", {"A", "B", "", ""}, 0, {{15, 1}}},
        {"removed link between unlinked partners", "A u B\n", "X u Z\nY u W\n", {"", "A", "B", "", "", ""},
         kWholeMapping, {{3, 2}, {12, 4}, {16, 2}}},
        {"same direction", "A d B\n", "X d Y\n", {"A", "B", "", ""}, kWholeMapping, {{5, 1}, {10, 1}}},
        {"flipped link", "A d B\n", "Y d X\n", {"A", "B", "", ""}, kWholeMapping, {{6, 1}, {9, 1}}},
        {"one-way against mutual", "A d B\n", "X u Y\n", {"A", "B", "", ""}, kWholeMapping, {{13, 1}, {14, 1}}},
        {"node paired with nothing", kStarVariable, kStarReference, kStarMapping, 6, {{3, 3}, {17, 1}}},
        {"its out-neighbour", kStarVariable, kStarReference, kStarMapping, 0, {{2, 1}, {12, 1}}},
        {"its in-neighbour", kStarVariable, kStarReference, kStarMapping, 1, {{1, 1}, {12, 1}}},
        {"its mutual neighbour", kStarVariable, kStarReference, kStarMapping, 2, {{3, 1}, {12, 1}}},
        {"reference node paired with nothing", kStarVariable, kStarReference, kStarMapping, 3, {{12, 1}, {16, 1}}},
        {"both sides empty", kStarVariable, kStarReference, kStarMapping, 7, {}},
    };
    for (const TallyCase& c : cases) {
        SCOPED_TRACE(c.what);
        AlignmentFixture fixture;
        ASSERT_TRUE(fixture.load(c.variableSif, c.referenceSif));
        const NodeMapping mapping = fixture.mappingOf(c.mapping);
        // A mapping needs as many positions as both networks have nodes together, so a case pads
        // its names with "": two nodes against two makes four entries.
        ASSERT_EQ(mapping.size(), fixture.data.refMapping().size());
        // One slot for each variable node id, with id n at slot n - 1, so the highest id is also
        // the size needed.
        std::vector<unsigned> index(fixture.data.maxNodeId(fixture.varGroup()));
        GEDPopulateIndex(mapping, index.data());

        GEDInfo tally;
        if (c.position == kWholeMapping)
            calcWholeGEDIndexed(fixture.data, mapping, fixture.data.refMapping(), tally, index.data());
        else
            calcPairGEDIndexed(fixture.data, mapping, fixture.data.refMapping(), c.position, tally, index.data());
        // The map holds every non-zero tally, so a count in an unexpected place fails as well as a
        // wrong or lacking one.
        EXPECT_EQ(nonZeroCounts(tally), c.expected);
    }
}

// Id 3 at position 1 fills slot 2 and id 1 at position 3 fills slot 0. Id 2 is nowhere in the
// mapping, so its slot keeps the 77, and the zeros write nothing.
TEST(GraphEditDistanceTest, PopulateIndexLeavesAbsentIdsAlone) {
    NodeMapping mapping;
    mapping.ids = {0, 3, 0, 1};
    std::vector<unsigned> index(3, 77);
    GEDPopulateIndex(mapping, index.data());
    EXPECT_EQ(index, (std::vector<unsigned>{3, 77, 1}));
}

TEST(GraphEditDistanceTest, TalliesOnlyAdd) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load("A u B\n", "X u Y\n"));
    // Written by hand for the starting arrangement: id 1 at position 0, id 2 at position 1.
    std::vector<unsigned> index = {0, 1};
    GEDInfo tally;
    tally.counts[15] = 5;
    tally.counts[0] = 9;
    // The kept link adds 2 to tally 15, one from each end, so 5 becomes 7, while tally 0 keeps its
    // 9.
    calcWholeGEDIndexed(fixture.data, fixture.data.varMapping(), fixture.data.refMapping(), tally, index.data());
    EXPECT_EQ(nonZeroCounts(tally), (std::map<unsigned, uint32_t>{{0, 9}, {15, 7}}));
}

}  // namespace
