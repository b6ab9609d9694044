#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "AlignmentFixture.h"
#include "agent/Agent.h"
#include "support/TestAccess.h"

namespace {

// Each link stored both ways; default costs: edges added and removed 1.0,
// substituted 0, nodes 0. Mapping length 4.
const char* const kLinkAB = "A u B\n";
const char* const kLinkXY = "X u Y\n";

TEST(AgentScoreTest, MovingANodeToAnEmptyPositionLosesItsLink) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(kLinkAB, kLinkXY));
    Agent agent(fixture.data, fixture.data.varMapping());
    EXPECT_EQ(agent.getGEDScore(), 0.0);
    EXPECT_EQ(agent.getEdgeCorrectness(), 1.0);

    agent._swapMappingPos(1, 3);
    EXPECT_EQ(agent.getGEDScore(), 1.0);
    EXPECT_EQ(nonZeroCounts(agent.gedInfo()), (std::map<unsigned, uint32_t>{{3, 2}, {12, 2}, {16, 1}, {17, 1}}));
    EXPECT_EQ(fixture.data.worstGEDScore(), 2.0);
    EXPECT_EQ(agent.getEdgeCorrectness(), 0.0);
    // Only weightGED is active by default.
    EXPECT_EQ(agent.getFinalScore(), 1.0);
}

TEST(AgentScoreTest, PairScoreAddsTheGEDTermPerLink) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(kLinkAB, kLinkXY));
    ASSERT_EQ(fixture.settings.pairWeightSum, 3.0);
    Agent agent(fixture.data, fixture.data.varMapping());
    agent._swapMappingPos(1, 3);  // B, with one link, faces nothing

    const PairScores& scores = fixture.data.pairScores();
    auto combined = [&](uint32_t var, uint32_t ref) { return scores.combined(var, ref); };
    ASSERT_EQ(combined(2, 0), 1.0);
    // (combined 1.0 + (1 removed node x 0 + 1 removed link x 1.0) / 1 link x 1.0) / 3.0
    EXPECT_DOUBLE_EQ(agent.getPairScore(3), 2.0 / 3.0);
    // Two empty sides: no links to compare, no GED term.
    EXPECT_EQ(agent.getPairScore(2), combined(0, 0) / 3.0);
    // A faces X, whose link now leads to an empty position: one removed and
    // one added link over degrees 1 + 1.
    EXPECT_DOUBLE_EQ(agent.getPairScore(0), (combined(1, 1) + 2.0 / 2.0) / 3.0);
}

TEST(AgentScoreTest, WithoutPairGEDWeightThePairScoreIsTheTableValue) {
    AlignmentFixture fixture;
    fixture.settings.pairWeightGED = 0.0;
    ASSERT_TRUE(fixture.load(kLinkAB, kLinkXY));
    Agent agent(fixture.data, fixture.data.varMapping());
    agent._swapMappingPos(1, 3);
    for (unsigned p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const double expected =
            fixture.data.pairScores().combined(agent.mapping().ids[p], agent.refMapping().ids[p]) / 2.0;
        EXPECT_EQ(agent.getPairScore(p), expected);
    }
}

TEST(AgentScoreTest, CachedValuesHoldUntilTheMappingChanges) {
    AlignmentFixture fixture;
    // The pair scores are cached only while the pair term counts.
    fixture.settings.weightPairsum = 1.0;
    ASSERT_TRUE(fixture.load(kLinkAB, kLinkXY));
    Agent agent(fixture.data, fixture.data.varMapping());
    const double fresh = agent.getPairScore(1);
    EXPECT_FALSE(TestAccess::pairDirty(agent)[1]);
    EXPECT_TRUE(agent.pairSumStale());

    // A planted value shows whether the next read recomputes.
    TestAccess::pairScores(agent)[1] = 42.0;
    EXPECT_EQ(agent.getPairScore(1), 42.0);
    agent.makeDirty();
    EXPECT_EQ(agent.getPairScore(1), fresh);

    agent.getEdgeCorrectness();
    EXPECT_FALSE(TestAccess::tallyStale(agent));
    EXPECT_TRUE(TestAccess::gedStale(agent));
    agent.getGEDScore();
    EXPECT_FALSE(TestAccess::gedStale(agent));
    EXPECT_TRUE(agent.finalScoreStale());
    TestAccess::setFinalScore(agent, 42.0);
    EXPECT_EQ(agent.getFinalScore(), 42.0);
}

double scoreMean(double (PairScores::*score)(uint32_t, uint32_t) const, const Agent& agent) {
    const PairScores& scores = agent.holder().pairScores();
    double sum = 0.0;
    for (size_t p = 0; p < agent.mapping().size(); ++p)
        sum += (scores.*score)(agent.mapping().ids[p], agent.refMapping().ids[p]);
    return sum / agent.mapping().size();
}

TEST(AgentScoreTest, FinalScoreWeighsTheActiveTerms) {
    AlignmentFixture fixture;
    fixture.settings.weightPairsum = 1.0;
    fixture.settings.weightGED = 2.0;
    fixture.settings.weightGraphlets = 0.5;
    fixture.settings.weightNodeDist = 0.25;
    fixture.settings.weightSeqSim = 8.0;  // inactive without a similarity file
    ASSERT_TRUE(fixture.load("A u B\nB d C\n", "X u Y\nZ d Y\n"));
    Agent agent(fixture.data, fixture.data.varMapping());
    agent._swapMappingPos(0, 4);
    agent._swapMappingPos(2, 1);

    const double graphlets = scoreMean(&PairScores::graphlet, agent);
    const double nodeDist = scoreMean(&PairScores::nodeDist, agent);
    EXPECT_DOUBLE_EQ(agent.getGraphletSumScore(), graphlets);
    EXPECT_DOUBLE_EQ(agent.getNodeDistSumScore(), nodeDist);
    const double expected =
        (1.0 * agent.getPairSumScore() + 2.0 * agent.getGEDScore() + 0.5 * graphlets + 0.25 * nodeDist) / 3.75;
    agent.makeDirty();
    EXPECT_DOUBLE_EQ(agent.getFinalScore(), expected);
}

TEST(AgentScoreTest, NoActiveTermGivesNaN) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(kLinkAB, kLinkXY));
    // The settings check refuses this; the agent must still not divide into a number.
    fixture.settings.weightGED = 0.0;
    fixture.settings.gedActive = false;
    Agent agent(fixture.data, fixture.data.varMapping());
    EXPECT_TRUE(std::isnan(agent.getFinalScore()));
    EXPECT_FALSE(agent.finalScoreStale());
}

// C and X are known only from the BLAST matrix, so they have no links, and the
// variable network (X alone) has none at all.
TEST(AgentScoreTest, NodesWithoutLinksScoreWithoutGEDTerms) {
    AlignmentFixture fixture;
    fixture.settings.varGroup = 1;
    ASSERT_TRUE(fixture.load(kLinkAB, "", "3 1\n1 A\n1 B\n1 C\n2 X\n0.5\n0.5\n0.5\n"));
    ASSERT_EQ(fixture.data.edgeCount(1), 0u);
    Agent agent(fixture.data, fixture.data.varMapping());
    agent._swapMappingPos(0, 2);  // X faces C

    GEDInfo tally;
    agent.getPairGED(2, tally);
    EXPECT_EQ(nonZeroCounts(tally), (std::map<unsigned, uint32_t>{}));
    EXPECT_EQ(agent.getPairScore(2), fixture.data.pairScores().combined(1, 3) / fixture.settings.pairWeightSum);
    EXPECT_EQ(agent.getGEDScore(), 0.5 * 2.0 / fixture.data.worstGEDScore());  // A-B missing: code 12 at both ends
    EXPECT_TRUE(std::isnan(agent.getEdgeCorrectness()));
}

}  // namespace
