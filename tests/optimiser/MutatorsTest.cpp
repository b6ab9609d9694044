#include "optimiser/Mutators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PreparedNetworks.h"
#include "optimiser/AgentMgr.h"
#include "optimiser/ScoutInit.h"
#include "shared/Agent.h"
#include "threads/MTRand.h"

namespace {

using Operator = std::function<void(Agent&, MTRand&)>;

struct NamedOperator {
    const char* name;
    Operator apply;
};

const NamedOperator kOperators[] = {
    {"randomExchanges", Mutators::randomExchanges},
    {"conservativeMoves", [](Agent& a, MTRand& rng) { Mutators::conservativeMoves(a, rng); }},
    {"permuteWorst", [](Agent& a, MTRand& rng) { Mutators::permuteWorst(a, rng, 10); }},
    {"greedyMutation", [](Agent& a, MTRand& rng) { Mutators::greedyMutation(a, rng, 4); }},
    {"randomShuffle", ScoutInit::randomShuffle},
    {"greedyPlacement", ScoutInit::greedyPlacement},
};

// An agent of the pool on a random arrangement of the free positions.
Agent* shuffledAgent(AgentMgr& mgr, MTRand& rng) {
    Agent* agent = mgr.newAgent();
    mgr._agents.push_back(agent);
    ScoutInit::randomShuffle(*agent, rng);
    return agent;
}

std::vector<uint32_t> prefix(const Agent& agent, uint32_t length) {
    return std::vector<uint32_t>(agent._mapping.ids.begin(), agent._mapping.ids.begin() + length);
}

TEST(MutatorsTest, OrderingsOfThreeInTrialOrder) {
    const std::vector<std::vector<uint32_t>> expected = {{2, 1, 0}, {1, 2, 0}, {1, 0, 2},
                                                         {2, 0, 1}, {0, 2, 1}, {0, 1, 2}};
    EXPECT_EQ(expected, Mutators::allOrderings(3));
    EXPECT_EQ(24u, Mutators::allOrderings(4).size());
    EXPECT_TRUE(Mutators::allOrderings(0).empty());
}

TEST(MutatorsTest, WorstPositionsPutLaterEqualScoresFirstAndDropTheBest) {
    PreparedNetworks nets(ringSif("a", 5, 0), ringSif("b", 5, 0));
    ASSERT_TRUE(nets.ok);
    ASSERT_EQ(0u, nets.data.firstNotPrematched);
    AgentMgr mgr(nets.data);
    Agent* agent = mgr.newAgent();
    mgr._agents.push_back(agent);
    // The default mapping pairs ids p + 1 at positions p < 5 and leaves 5..9 empty.
    const double values[] = {0.9, 0.5, 0.9, 0.7};
    for (uint32_t id = 2; id <= 5; ++id)
        nets.data.graphletScores.at(id, id) = values[id - 2];
    nets.data.graphletScores.at(0, 0) = 0.0;
    agent->_pairScores[0] = 0.2;
    agent->_pairDirty[0] = 0;
    const std::vector<Mutators::WorstEntry> worst = Mutators::worstPositions(*agent, 3);
    ASSERT_EQ(3u, worst.size());
    EXPECT_EQ(3u, worst[0].position);
    EXPECT_EQ(1u, worst[1].position);
    EXPECT_EQ(4u, worst[2].position);
    EXPECT_EQ(0.7, worst[2].score);
}

class OperatorTest : public ::testing::Test {
protected:
    // Names p0..p5 occur in both networks, so the first positions are prematched.
    OperatorTest()
        : nets(ringSif("p", 10, 3), ringSif("p", 6, 0) + ringSif("q", 9, 2) + "p0 pp q0\n"), mgr(nets.data) {}

    PreparedNetworks nets;
    AgentMgr mgr;
};

TEST_F(OperatorTest, NoOperatorChangesPrematchedPositions) {
    ASSERT_TRUE(nets.ok);
    const uint32_t prematched = nets.data.firstNotPrematched;
    ASSERT_GT(prematched, 0u);
    for (const NamedOperator& op : kOperators) {
        SCOPED_TRACE(op.name);
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            MTRand rng(seed);
            Agent* agent = shuffledAgent(mgr, rng);
            const std::vector<uint32_t> fixed = prefix(*agent, prematched);
            op.apply(*agent, rng);
            agent->makeDirty();
            EXPECT_EQ(fixed, prefix(*agent, prematched));
            EXPECT_TRUE(agent->sanityCheck());
        }
    }
}

TEST_F(OperatorTest, GreedyMutationNeverEndsWorse) {
    ASSERT_TRUE(nets.ok);
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        MTRand rng(seed);
        Agent* agent = shuffledAgent(mgr, rng);
        const double before = agent->getFinalScore();
        Mutators::greedyMutation(*agent, rng, 4);
        EXPECT_LE(agent->getFinalScore(), before);
    }
}

TEST_F(OperatorTest, ConservativeOperatorMakesTwentyMoves) {
    ASSERT_TRUE(nets.ok);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        MTRand rng(seed);
        EXPECT_EQ(20u, Mutators::conservativeMoves(*shuffledAgent(mgr, rng), rng));
    }
}

// Mappings with too few free positions for an operator's draws or lists: every
// operator must end, touch nothing below the free range, and keep the agent
// consistent.
TEST_F(OperatorTest, OperatorsEndOnTooFewFreePositions) {
    ASSERT_TRUE(nets.ok);
    const uint32_t positions = nets.positions();
    const uint32_t prematched = nets.data.firstNotPrematched;
    for (uint32_t freeCount : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(freeCount);
        for (const NamedOperator& op : kOperators) {
            SCOPED_TRACE(op.name);
            MTRand rng(freeCount + 1);
            nets.data.firstNotPrematched = prematched;
            Agent* agent = shuffledAgent(mgr, rng);
            nets.data.firstNotPrematched = positions - freeCount;
            const std::vector<uint32_t> fixed = prefix(*agent, positions - freeCount);
            const std::vector<uint32_t> before = agent->_mapping.ids;
            op.apply(*agent, rng);
            agent->makeDirty();
            EXPECT_EQ(fixed, prefix(*agent, positions - freeCount));
            EXPECT_TRUE(agent->sanityCheck());
            if (freeCount < 2) {
                EXPECT_EQ(before, agent->_mapping.ids);
            }
        }
    }
}

// With every edit cost 0 the final score is 0 / 0 for every trial.
TEST(MutatorsTest, GreedyMutationKeepsTheMappingWhenNoTrialHasAScore) {
    PreparedNetworks nets(ringSif("a", 6, 2), ringSif("b", 7, 2), [](UserSettings& s) {
        s.edgeAddedGEDScore = s.edgeRemovedGEDScore = s.edgeFlippedGEDScore = 0;
        s.edgeDirectedToUndirectedGEDScore = s.edgeUndirectedToDirectedGEDScore = 0;
    });
    ASSERT_TRUE(nets.ok);
    AgentMgr mgr(nets.data);
    MTRand rng(3);
    Agent* agent = shuffledAgent(mgr, rng);
    ASSERT_TRUE(std::isnan(agent->getFinalScore()));
    const std::vector<uint32_t> before = agent->_mapping.ids;
    Mutators::greedyMutation(*agent, rng, 4);
    EXPECT_EQ(before, agent->_mapping.ids);
    EXPECT_TRUE(agent->sanityCheck());
}

TEST(MutatorsTest, ConservativeOperatorEndsWhenEveryNodeIsPrematched) {
    PreparedNetworks nets(ringSif("p", 6, 0), ringSif("p", 6, 0) + ringSif("q", 5, 0) + "p0 pp q0\n");
    ASSERT_TRUE(nets.ok);
    ASSERT_EQ(6u, nets.data.firstNotPrematched);
    AgentMgr mgr(nets.data);
    MTRand rng(7);
    Agent* agent = shuffledAgent(mgr, rng);
    const std::vector<uint32_t> before = agent->_mapping.ids;
    EXPECT_EQ(0u, Mutators::conservativeMoves(*agent, rng));
    EXPECT_EQ(before, agent->_mapping.ids);
}

}  // namespace
