#include "optimiser/Mutators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "optimiser/AgentMgr.h"
#include "optimiser/ScoutInit.h"
#include "agent/Agent.h"
#include "support/PreparedNetworks.h"
#include "support/TestAccess.h"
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
    TestAccess::agents(mgr).push_back(agent);
    ScoutInit::randomShuffle(*agent, rng);
    return agent;
}

std::vector<uint32_t> prefix(const Agent& agent, uint32_t length) {
    return std::vector<uint32_t>(agent.mapping().ids.begin(), agent.mapping().ids.begin() + length);
}

TEST(MutatorsTest, OrderingsOfThreeInTrialOrder) {
    const std::vector<std::vector<uint32_t>> expected = {{2, 1, 0}, {1, 2, 0}, {1, 0, 2},
                                                         {2, 0, 1}, {0, 2, 1}, {0, 1, 2}};
    EXPECT_EQ(expected, Mutators::allOrderings(3));
    EXPECT_EQ(24u, Mutators::allOrderings(4).size());
    EXPECT_TRUE(Mutators::allOrderings(0).empty());
}

// The worst-position list by its definition: insertion before the first entry
// at or below the value, dropping the last beyond k.
std::vector<Mutators::WorstEntry> plainWorstPositions(const Agent& agent, uint32_t k) {
    std::vector<Mutators::WorstEntry> worst;
    const uint32_t first = agent.holder().firstNotPrematched();
    if (k == 0 || agent.mapping().size() <= first)
        return worst;
    worst.push_back({first, agent.getPairScore(first)});
    for (uint32_t i = first + 1; i < agent.mapping().size(); ++i) {
        const double value = Mutators::pairValue(agent.holder(), agent.refMapping().ids[i], agent.mapping().ids[i]);
        size_t place = 0;
        while (place < worst.size() && !(worst[place].score <= value))
            ++place;
        if (place < worst.size() || worst.size() < k)
            worst.insert(worst.begin() + place, {i, value});
        if (worst.size() > k)
            worst.pop_back();
    }
    return worst;
}

// Tables of few distinct values, so that ties are everywhere, with and
// without NaN (the fast scan gives way to the plain one on a NaN), and of
// many distinct values, where only the highest few blocks hold the list.
TEST(MutatorsTest, WorstPositionsMatchTheirDefinition) {
    PreparedNetworks nets(ringSif("a", 40, 3), ringSif("b", 30, 4));
    ASSERT_TRUE(nets.ok);
    std::mt19937 values(5);
    LookupMatrix<double>& table = TestAccess::graphletScores(nets.data);
    const struct {
        const char* name;
        unsigned nanEvery;
        unsigned distinct;
    } tables[] = {{"ties and NaN", 13, 6}, {"ties", 0, 6}, {"distinct", 0, 1000}};
    for (const auto& kind : tables) {
        for (uint64_t y = 0; y < table.height; ++y)
            for (uint64_t x = 0; x < table.width; ++x)
                table.at(x, y) = kind.nanEvery && values() % kind.nanEvery == 0 ? NAN : (values() % kind.distinct) / 4.0;
        AgentMgr mgr(nets.data);
        MTRand rng(3);
        for (int trial = 0; trial < 40; ++trial) {
            Agent* agent = shuffledAgent(mgr, rng);
            for (uint32_t k : {1u, 3u, 10u}) {
                SCOPED_TRACE(testing::Message() << kind.name << " trial " << trial << " k " << k);
                const std::vector<Mutators::WorstEntry> expected = plainWorstPositions(*agent, k);
                const std::vector<Mutators::WorstEntry> fast = Mutators::worstPositions(*agent, k);
                ASSERT_EQ(expected.size(), fast.size());
                for (size_t e = 0; e < expected.size(); ++e) {
                    EXPECT_EQ(expected[e].position, fast[e].position);
                    EXPECT_TRUE(expected[e].score == fast[e].score ||
                                (std::isnan(expected[e].score) && std::isnan(fast[e].score)));
                }
            }
        }
    }
}

// The first entry is scored by the agent's pair score, every later one by the
// graphlet table, so a high pair score keeps position 0 in the list.
TEST(MutatorsTest, WorstPositionsPutLaterEqualScoresFirstAndDropTheBest) {
    struct Case {
        double firstPairScore;
        std::vector<uint32_t> positions;
    };
    const Case cases[] = {
        {0.2, {3, 1, 4}},
        {0.95, {0, 3, 1}},
    };
    // The pair term counts, so that a planted pair score stays cached.
    PreparedNetworks nets(ringSif("a", 5, 0), ringSif("b", 5, 0), [](UserSettings& s) { s.weightPairsum = 1.0; });
    ASSERT_TRUE(nets.ok);
    ASSERT_EQ(0u, nets.data.firstNotPrematched());
    // The default mapping pairs ids p + 1 at positions p < 5 and leaves 5..9 empty.
    const double values[] = {0.5, 0.9, 0.5, 0.9, 0.7};
    for (uint32_t id = 1; id <= 5; ++id)
        TestAccess::graphletScores(nets.data).at(id, id) = values[id - 1];
    TestAccess::graphletScores(nets.data).at(0, 0) = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstPairScore);
        AgentMgr mgr(nets.data);
        Agent* agent = mgr.newAgent();
        TestAccess::agents(mgr).push_back(agent);
        TestAccess::pairScores(*agent)[0] = c.firstPairScore;
        TestAccess::pairDirty(*agent)[0] = 0;
        std::vector<uint32_t> positions;
        for (const Mutators::WorstEntry& entry : Mutators::worstPositions(*agent, 3))
            positions.push_back(entry.position);
        EXPECT_EQ(c.positions, positions);
    }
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
    const uint32_t prematched = nets.data.firstNotPrematched();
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

// The trials restore the starting mapping from scratch and score each one
// afresh: what the fast operator must match, mapping and score bit for bit.
void plainGreedyMutation(Agent& agent, uint32_t k) {
    const std::vector<Mutators::WorstEntry> worst = Mutators::worstPositions(agent, k);
    const NodeMapping start = agent.mapping();
    NodeMapping bestMapping = start;
    double bestScore = 9999.0;
    for (const std::vector<uint32_t>& ordering : Mutators::allOrderings(uint32_t(worst.size()))) {
        agent.setMapping(start);
        std::vector<uint8_t> touched(worst.size());
        for (uint32_t i = 0; i < worst.size(); ++i) {
            if (!touched[i] || !touched[ordering[i]]) {
                agent._swapMappingPos(worst[i].position, worst[ordering[i]].position);
                touched[i] = touched[ordering[i]] = 1;
            }
        }
        if (agent.getFinalScore() <= bestScore) {
            bestScore = agent.getFinalScore();
            bestMapping = agent.mapping();
        }
    }
    agent.setMapping(bestMapping);
}

TEST(MutatorsTest, GreedyMutationMatchesTrialsScoredAfresh) {
    PreparedNetworks nets(ringSif("a", 14, 4), ringSif("b", 15, 3) + "b0 pp b7\nb2 pp b11\n", [](UserSettings& s) {
        s.weightPairsum = 1.0;
        s.weightNodeDist = 0.5;
    });
    ASSERT_TRUE(nets.ok);
    AgentMgr mgr(nets.data);
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        MTRand rng(seed);
        Agent* fast = shuffledAgent(mgr, rng);
        fast->getFinalScore();  // the child of a scored parent starts with up-to-date caches
        Agent* plain = mgr.newAgent();
        plain->copyFrom(*fast);
        Mutators::greedyMutation(*fast, rng, 4);
        plainGreedyMutation(*plain, 4);
        EXPECT_EQ(plain->mapping().ids, fast->mapping().ids);
        EXPECT_EQ(plain->getFinalScore(), fast->getFinalScore());
        const Agent fresh(nets.data, fast->mapping());
        EXPECT_EQ(fresh.getFinalScore(), fast->getFinalScore());
        mgr.deleteAgent(plain);
    }
}

TEST_F(OperatorTest, ConservativeOperatorMakesTwentyMoves) {
    ASSERT_TRUE(nets.ok);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        MTRand rng(seed);
        EXPECT_EQ(20u, Mutators::conservativeMoves(*shuffledAgent(mgr, rng), rng));
    }
}

// Pair values above 1.0 never win, so with only the last reference slot
// pairing well no node may move; one slot earlier, nodes must move there. An
// unchanged mapping also shows which draws were made: one per position drawn
// until twenty of them held a node.
TEST_F(OperatorTest, ConservativeMovesSkipTheLastReferenceSlotAndRedrawEmptyPositions) {
    ASSERT_TRUE(nets.ok);
    const uint32_t positions = nets.positions();
    const uint32_t firstFree = nets.data.firstNotPrematched();
    const uint32_t lastRefId = nets.data.maxNodeId(1 - nets.settings.varGroup);
    ASSERT_GT(lastRefId - 1, firstFree + 1);
    struct Case {
        uint32_t favouredRefId;
        bool unchanged;
    };
    const Case cases[] = {{lastRefId, true}, {lastRefId - 1, false}};
    LookupMatrix<double>& values = TestAccess::graphletScores(nets.data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.favouredRefId);
        for (uint64_t y = 0; y < values.height; ++y)
            for (uint64_t x = 0; x < values.width; ++x)
                values.at(x, y) = y == c.favouredRefId ? 0.0 : 2.0;
        TestAccess::graphletCandidates(nets.data).build(nets.data.pairScores(), firstFree, nullptr);
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(seed);
            MTRand shuffleRng(seed);
            Agent* agent = shuffledAgent(mgr, shuffleRng);
            const std::vector<uint32_t> before = agent->mapping().ids;
            MTRand rng(seed + 100), replay(seed + 100);
            Mutators::conservativeMoves(*agent, rng);
            EXPECT_EQ(c.unchanged, before == agent->mapping().ids);
            if (!c.unchanged)
                continue;
            for (uint32_t hits = 0; hits < 20;)
                if (before[firstFree + replay.drawUpTo(positions - firstFree - 1)] != 0)
                    ++hits;
            EXPECT_EQ(replay.drawWord(), rng.drawWord());
        }
    }
}

// Two free positions leave each exchange one choice: the pair itself, twice,
// which restores the mapping. A position drawn against itself would not.
TEST_F(OperatorTest, RandomExchangesNeverSwapAPositionWithItself) {
    ASSERT_TRUE(nets.ok);
    const uint32_t positions = nets.positions();
    Agent* agent = mgr.newAgent();
    TestAccess::agents(mgr).push_back(agent);
    agent->_swapMappingPos(0, positions - 2);
    TestAccess::firstNotPrematched(nets.data) = positions - 2;
    const std::vector<uint32_t> before = agent->mapping().ids;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        MTRand rng(seed);
        Mutators::randomExchanges(*agent, rng);
        EXPECT_EQ(before, agent->mapping().ids);
    }
}

// Mappings with too few free positions for an operator's draws or lists: every
// operator must end, touch nothing below the free range, and keep the agent
// consistent.
TEST_F(OperatorTest, OperatorsEndOnTooFewFreePositions) {
    ASSERT_TRUE(nets.ok);
    const uint32_t positions = nets.positions();
    const uint32_t prematched = nets.data.firstNotPrematched();
    for (uint32_t freeCount : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(freeCount);
        for (const NamedOperator& op : kOperators) {
            SCOPED_TRACE(op.name);
            MTRand rng(freeCount + 1);
            TestAccess::firstNotPrematched(nets.data) = prematched;
            Agent* agent = shuffledAgent(mgr, rng);
            TestAccess::firstNotPrematched(nets.data) = positions - freeCount;
            const std::vector<uint32_t> fixed = prefix(*agent, positions - freeCount);
            const std::vector<uint32_t> before = agent->mapping().ids;
            op.apply(*agent, rng);
            agent->makeDirty();
            EXPECT_EQ(fixed, prefix(*agent, positions - freeCount));
            EXPECT_TRUE(agent->sanityCheck());
            if (freeCount < 2) {
                EXPECT_EQ(before, agent->mapping().ids);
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
    const std::vector<uint32_t> before = agent->mapping().ids;
    Mutators::greedyMutation(*agent, rng, 4);
    EXPECT_EQ(before, agent->mapping().ids);
    EXPECT_TRUE(agent->sanityCheck());
}

TEST(MutatorsTest, ConservativeOperatorEndsWhenEveryNodeIsPrematched) {
    PreparedNetworks nets(ringSif("p", 6, 0), ringSif("p", 6, 0) + ringSif("q", 5, 0) + "p0 pp q0\n");
    ASSERT_TRUE(nets.ok);
    ASSERT_EQ(6u, nets.data.firstNotPrematched());
    AgentMgr mgr(nets.data);
    MTRand rng(7);
    Agent* agent = shuffledAgent(mgr, rng);
    const std::vector<uint32_t> before = agent->mapping().ids;
    EXPECT_EQ(0u, Mutators::conservativeMoves(*agent, rng));
    EXPECT_EQ(before, agent->mapping().ids);
}

}  // namespace
