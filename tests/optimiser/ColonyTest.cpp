/*
 * Runs the bee colony on small pairs of networks, partly phase by phase and partly through whole
 * Update rounds. A round adds scouts, scores and sorts the pool, harvests children from picked
 * parents, scores and sorts again, and cuts the pool back; the phase tests call these steps by
 * hand in that order because each relies on what the one before left. Health decides who may be a
 * parent and who retires, so a fixture checks its rules with planted scores and healths. The
 * remaining tests make sure that rounds end under extreme settings and that the pool stays sorted
 * and consistent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ScoredAgent.h"
#include "optimiser/AgentMgr.h"
#include "optimiser/BeeColony.h"
#include "agent/Agent.h"
#include "support/PreparedNetworks.h"
#include "support/TestAccess.h"
#include "threads/ThreadPool.h"

namespace {

// A variable ring with chords and the same ring under other names and ids,
// with every eleventh link missing.
struct GeneratedPair {
    std::string variable;
    std::string reference;
};

// Node i links to i + 1 and i + 5 around the ring, which gives 2 * count links. Reference node
// numbers are (7 * i + 3) % count, which are distinct as long as count is no multiple of 7. With
// 24 nodes there are 48 links, and the reference lacks the 11th, 22nd, 33rd and 44th.
GeneratedPair generatedPair(unsigned count) {
    GeneratedPair pair;
    auto name = [](const char* prefix, unsigned i) { return std::string(prefix) + std::to_string(i); };
    unsigned link = 0;
    for (unsigned i = 0; i < count; ++i) {
        for (unsigned step : {1u, 5u}) {
            const unsigned j = (i + step) % count;
            pair.variable += name("v", i) + " pp " + name("v", j) + "\n";
            if (++link % 11 != 0)
                pair.reference += name("r", (7 * i + 3) % count) + " pp " + name("r", (7 * j + 3) % count) + "\n";
        }
    }
    return pair;
}

// A colony linked to its own agent pool; with workers it runs its jobs on a
// started thread pool, without them on the calling thread.
struct LinkedColony {
    LinkedColony(const DataHolder& data, unsigned workers)
        : mgr(data), colony(data, options, workers ? &pool : nullptr) {
        // The colony already holds the pointer to the pool; the threads are started before any
        // phase can hand them a job.
        if (workers)
            pool.start(workers);
        colony.Link(mgr);
    }
    // Runs before the members are destroyed, so the colony lets go of the agent pool while both
    // still exist.
    ~LinkedColony() { colony.Unlink(); }

    // The order of the members matters: the colony is built from options and the address of pool,
    // so it comes last and is destroyed first.
    AgentMgr mgr;
    ThreadPool pool;
    const tolvar::RunOptions options;
    BeeColony colony;
};

// Meant for the end of a round, when the pool is sorted. A failed ASSERT only leaves this helper;
// the calling test carries on.
void expectConsistentPool(const AgentMgr& mgr, size_t largest) {
    ASSERT_FALSE(mgr.agents().empty());
    EXPECT_LE(mgr.agents().size(), largest);
    EXPECT_TRUE(std::is_sorted(mgr.agents().begin(), mgr.agents().end(), AgentPtrCmp));
    for (const Agent* agent : mgr.agents())
        EXPECT_TRUE(agent->sanityCheck());
}

// In the table the scouts are a tenth of maxAgents but at least one, and the employed are the
// rest: 500 gives 50 and 450, 3 gives 1 and 2. Values below 2 are treated as 2, so that both
// groups have a member.
TEST(ColonyTest, PopulationSizesFollowMaxAgents) {
    struct Case {
        unsigned maxAgents;
        uint32_t employed;
        uint32_t scouts;
        const char* warning;
    };
    const Case cases[] = {
        {500, 450, 50, ""},
        {10, 9, 1, ""},
        {3, 2, 1, ""},
        {2, 1, 1, ""},
        {1, 1, 1, "BeeColony: WARNING: maxAgents 1 is below 2, using 2\n"},
        {0, 1, 1, "BeeColony: WARNING: maxAgents 0 is below 2, using 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxAgents);
        PreparedNetworks nets(ringSif("a", 6, 2), ringSif("b", 7, 2));
        ASSERT_TRUE(nets.ok);
        nets.settings.maxAgents = c.maxAgents;  // below 2 only reachable around the settings check
        LinkedColony linked(nets.data, 0);
        testing::internal::CaptureStdout();
        linked.colony.Init();
        const std::string output = testing::internal::GetCapturedStdout();
        // Compares the whole output, so an unexpected warning for a valid size fails as well.
        EXPECT_EQ(std::string(c.warning) + "generating initial swarm\n\n", output);
        EXPECT_EQ(c.employed, TestAccess::numEmployed(linked.colony));
        EXPECT_EQ(c.scouts, TestAccess::numScouts(linked.colony));
        // The initial swarm holds the employed only; scouts join during a round.
        EXPECT_EQ(c.employed, linked.mgr.agents().size());
        for (int round = 0; round < 3; ++round) {
            EXPECT_TRUE(linked.colony.Update());
            expectConsistentPool(linked.mgr, c.employed + c.scouts);
        }
    }
}

// The pool's sizes through the phases of a round: b, then b + s after the
// scouts, 2b + s after the harvest, at most b after the cuts.
TEST(ColonyTest, PhasesGrowAndShrinkThePool) {
    PreparedNetworks nets(ringSif("a", 8, 2), ringSif("b", 9, 2), [](UserSettings& s) { s.maxAgents = 10; });
    ASSERT_TRUE(nets.ok);
    LinkedColony linked(nets.data, 2);
    BeeColony& colony = linked.colony;
    const std::vector<Agent*>& agents = linked.mgr.agents();
    testing::internal::CaptureStdout();
    colony.Init();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(9u, agents.size());
    colony.sendScouts();
    EXPECT_EQ(10u, agents.size());
    // The harvest picks parents by their share of the score sum, so scores and sum must be up to
    // date before it.
    colony._CalcScores();
    colony._updateScoreSum();
    linked.mgr.Sort();
    colony._resetOccupiedStates();
    // One entry for each agent now in the pool, the scout included.
    EXPECT_EQ(10u, TestAccess::occupied(colony).size());
    EXPECT_TRUE(colony.harvestSolutions());
    // The 10 agents stay and 9 children join them, one for each employed agent.
    EXPECT_EQ(19u, agents.size());
    EXPECT_TRUE(TestAccess::harvested(colony).empty());
    colony._CalcScores();
    linked.mgr.Sort();
    colony._dropWeakest();
    colony._dropWorst();
    // An upper bound only, because retiring the weakest may already take the pool below 9 before
    // the worst are cut.
    EXPECT_GE(9u, agents.size());
}

// Only one agent has health, so every pick of the harvest takes it, and it
// ages once per pick: life counts the picks and health carries each use's
// factor, with two workers as without.
TEST(ColonyTest, JobsSharingAParentAgeItOncePerPick) {
    PreparedNetworks nets(ringSif("a", 8, 2), ringSif("b", 9, 2), [](UserSettings& s) { s.maxAgents = 10; });
    ASSERT_TRUE(nets.ok);
    LinkedColony linked(nets.data, 2);
    BeeColony& colony = linked.colony;
    std::vector<Agent*>& agents = TestAccess::agents(linked.mgr);
    testing::internal::CaptureStdout();
    colony.Init();
    testing::internal::GetCapturedStdout();
    colony.sendScouts();
    colony._CalcScores();
    colony._updateScoreSum();
    linked.mgr.Sort();
    colony._resetOccupiedStates();
    // Chosen after the sort, so this is the agent with the best score.
    Agent* parent = agents.front();
    for (Agent* agent : agents) {
        agent->setLife(0);
        // Zero health rules an agent out as a parent, which leaves one candidate for all nine
        // children.
        agent->setHealth(agent == parent ? 50.0f : 0.0f);
    }
    ASSERT_TRUE(colony.harvestSolutions());
    float health = 50.0f;
    // The first use has factor 1, the second 100/101 and the ninth 100/108. A lost or doubled
    // update between the two workers would change the life or the product.
    for (uint32_t uses = 0; uses < 9; ++uses)
        health *= 1 - float(uses) / (100.0f + float(uses));
    EXPECT_EQ(9u, parent->getLife());
    EXPECT_FLOAT_EQ(health, parent->getHealth());
}

class ColonyHealthTest : public ::testing::Test {
protected:
    ColonyHealthTest() : nets(ringSif("a", 4, 0), ringSif("b", 4, 0)), linked(nets.data, 0) {}

    PreparedNetworks nets;
    LinkedColony linked;
    // References into linked, which must therefore be declared above them.
    AgentMgr& mgr = linked.mgr;
    BeeColony& colony = linked.colony;
};

TEST_F(ColonyHealthTest, ParentLosesHealthFromItsSecondUseOn) {
    // Pins the setting that the numbers below are worked out from; with another default they would
    // be wrong.
    ASSERT_EQ(100.0f, nets.settings.maxHealthDrop);
    Agent* parent = addScoredAgent(mgr, 0.5);
    parent->setHealth(50.0f);
    // The loss grows with the uses already made: about 50, then 49.5, then 48.5.
    const float expected[] = {50.0f, 50.0f * 100.0f / 101.0f, 50.0f * 100.0f / 101.0f * 100.0f / 102.0f};
    for (unsigned use = 0; use < 3; ++use) {
        colony._degradeAgent(parent);
        EXPECT_EQ(use + 1, parent->getLife());
        EXPECT_FLOAT_EQ(expected[use], parent->getHealth());
    }
}

TEST_F(ColonyHealthTest, HealthBelowOneBecomesZero) {
    Agent* parent = addScoredAgent(mgr, 0.5);
    // Halved by the factor below this becomes 0.75, which is under 1 and so is set to 0, ruling
    // the agent out as a parent.
    parent->setHealth(1.5f);
    parent->setLife(100);  // factor 100 / 200
    colony._degradeAgent(parent);
    EXPECT_EQ(0.0f, parent->getHealth());
}

TEST_F(ColonyHealthTest, ChildHealthFollowsHowMuchWorseItIs) {
    struct Case {
        const char* name;
        double best, worst;  // the pool's first and last final scores
        double parentScore, childScore;
        float parentHealth;
        float childHealth;
    };
    const Case cases[] = {
        {"equal to its parent", 0.25, 0.75, 0.5, 0.5, 10.0f, 50.0f},
        {"better than its parent", 0.25, 0.75, 0.5, 0.4, 10.0f, 50.0f},
        {"worse, pool range 0.5", 0.25, 0.75, 0.5, 0.6, 50.0f, 50.0f - float(0.1 / 0.5) * 100.0f},
        {"worse, pool all equal", 0.5, 0.5, 0.5, 0.6, 50.0f, 50.0f - float(0.1 / 1.0) * 100.0f},
        {"worse, below one", 0.5, 0.5, 0.5, 0.995, 50.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Added in the order best, parent, worst, because the range is taken from the first and
        // last agent of the pool.
        addScoredAgent(mgr, c.best);
        Agent* parent = addScoredAgent(mgr, c.parentScore);
        addScoredAgent(mgr, c.worst);
        // The parent may have aged since the pick; the health it had then counts.
        parent->setHealth(1.0f);
        // The child stays outside the pool, so its own score does not widen the range.
        Agent* child = mgr.newAgent();
        TestAccess::setFinalScore(*child, c.childScore);
        colony._evaluate(child, parent, c.parentHealth);
        EXPECT_FLOAT_EQ(c.childHealth, child->getHealth());
        EXPECT_EQ(1.0f, parent->getHealth());
        mgr.deleteAgent(child);
        for (Agent* agent : mgr.agents())
            mgr.deleteAgent(agent);
        TestAccess::agents(mgr).clear();
    }
}

TEST_F(ColonyHealthTest, PickNeedsHealthAndAScoreShare) {
    Agent* agent = addScoredAgent(mgr, 0.5);
    TestAccess::scoreSum(colony) = 0.5;  // share 1 passes every draw
    agent->setHealth(0.0f);
    EXPECT_FALSE(colony._pick(agent));
    // Any health above zero is enough here; the cut at 1 is made when health is lowered, not when
    // a parent is picked.
    agent->setHealth(0.5f);
    EXPECT_TRUE(colony._pick(agent));
    TestAccess::scoreSum(colony) = 0.0;
    TestAccess::setFinalScore(*agent, 0.0);  // 0 / 0 is unordered against every draw
    EXPECT_FALSE(colony._pick(agent));
}

// Agents without health retire first, even beyond the scout count. After them the weakest go until
// that count is reached: with a count of 2, the 0 and the 2.5 retire and the 3 stays. In the last
// case the healths are so large that adding 1 to such a float changes nothing, so a threshold
// raised by ones would not reach them.
TEST_F(ColonyHealthTest, RetiringTakesTheExhaustedThenTheWeakestUpToTheScoutCount) {
    struct Case {
        const char* name;
        uint32_t scouts;
        std::vector<float> healths;    // pool order
        std::vector<size_t> retired;   // indexes, in retirement order
    };
    const Case cases[] = {
        {"exhausted only, however many", 1, {50, 0, 50, 0, 50}, {1, 3}},
        {"exhausted, then the cap stops", 1, {50, 0, 2.5f, 3, 50}, {1}},
        {"weakest by whole thresholds", 2, {50, 0, 2.5f, 3, 50}, {1, 2}},
        {"equal health in slot order", 2, {50, 4, 50, 4, 4}, {1, 3}},
        {"health too large to step to", 1, {3e9f, 2e9f, 4e9f, 5e9f, 6e9f}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Planted directly, because Init, which sets these counts, is not run here.
        TestAccess::numEmployed(colony) = 2;
        TestAccess::numScouts(colony) = c.scouts;
        std::vector<Agent*> built;
        for (float health : c.healths) {
            built.push_back(addScoredAgent(mgr, 0.5));
            built.back()->setHealth(health);
        }
        colony._dropWeakest();
        std::vector<Agent*> expectedRetired, expectedKept;
        for (size_t index : c.retired)
            expectedRetired.push_back(built[index]);
        for (Agent* agent : built)
            if (std::find(expectedRetired.begin(), expectedRetired.end(), agent) == expectedRetired.end())
                expectedKept.push_back(agent);
        EXPECT_EQ(expectedRetired, TestAccess::decayed(colony));
        EXPECT_EQ(expectedKept, mgr.agents());
        // Retired agents get their health back, so they can serve as parents again if they return
        // from the reserve.
        for (Agent* agent : TestAccess::decayed(colony))
            EXPECT_EQ(50.0f, agent->getHealth());
        // Goes through built because the agents are now split between the pool and the reserve.
        for (Agent* agent : built)
            mgr.deleteAgent(agent);
        TestAccess::decayed(colony).clear();
        TestAccess::agents(mgr).clear();
    }
}

TEST_F(ColonyHealthTest, ReserveReturnsOnlyWhenItHoldsABetterAgentOrThePoolIsEmpty) {
    TestAccess::numEmployed(colony) = 2;
    TestAccess::numScouts(colony) = 2;
    Agent* best = addScoredAgent(mgr, 0.3);
    // addScoredAgent also enters these three into the pool, so the next line resets the pool to
    // best alone; otherwise they would be in both lists.
    TestAccess::decayed(colony) = {addScoredAgent(mgr, 0.4), addScoredAgent(mgr, 0.5), addScoredAgent(mgr, 0.6)};
    TestAccess::agents(mgr) = {best};
    colony._trimDecayed();
    ASSERT_EQ(2u, TestAccess::decayed(colony).size());
    // The 0.3 in the pool beats everything in the reserve, so nothing moves.
    EXPECT_FALSE(colony._saveAgents(false));
    // Now the reserved 0.4 is better than the pool's best, and the whole reserve comes back: 1 + 2
    // = 3 agents.
    TestAccess::setFinalScore(*best, 0.45);
    EXPECT_TRUE(colony._saveAgents(false));
    EXPECT_EQ(3u, mgr.agents().size());
    EXPECT_TRUE(TestAccess::decayed(colony).empty());

    // Keeps one agent in the reserve and recycles the other two, so that the pool can be emptied
    // without any agent being in two lists.
    TestAccess::decayed(colony) = {mgr.agents()[1]};
    mgr.deleteAgent(mgr.agents()[0]);
    mgr.deleteAgent(mgr.agents()[2]);
    TestAccess::agents(mgr).clear();
    EXPECT_TRUE(colony._saveAgents(false));
    EXPECT_EQ(1u, mgr.agents().size());
}

// With every variable node prematched all agents share one mapping, so the
// pool keeps its size until duplicates are dropped, every tenth round.
TEST(ColonyTest, EveryTenthRoundDropsDuplicates) {
    PreparedNetworks nets("p0 pp p1\np1 pp p2\n", "p0 pp p1\np1 pp p2\np2 pp q0\n",
                          [](UserSettings& s) { s.maxAgents = 10; });
    ASSERT_TRUE(nets.ok);
    // All three variable nodes are fixed, which leaves no position free to vary between agents.
    ASSERT_EQ(3u, nets.data.firstNotPrematched());
    LinkedColony linked(nets.data, 0);
    testing::internal::CaptureStdout();
    linked.colony.Init();
    for (unsigned round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(linked.colony.Update());
        // Round 10 leaves a single agent. Round 11 adds a scout and 9 children to it, 11 in all,
        // and is cut back to 9, so the pool recovers at once.
        EXPECT_EQ(round % 10 == 0 ? 1u : 9u, linked.mgr.agents().size());
    }
    testing::internal::GetCapturedStdout();
}

// Settings under which no agent can ever be picked as a parent: the round
// must end, say so, and leave a usable pool.
TEST(ColonyTest, RoundEndsWhenNoParentCanBePicked) {
    struct Case {
        const char* name;
        bool afterCheck;  // set on the prepared run, past the settings check
        void (*configure)(UserSettings&);
        const char* message;
    };
    // The three cases block picking in different ways: no health, a share of 0 / 0, and scores
    // that are NaN. The message differs with the cause, and the last entry matches only its end.
    const Case cases[] = {
        // The settings check refuses this one; the colony must still not hang on it.
        {"no agent has health", true, [](UserSettings& s) { s.basicHealth = 0.0f; },
         "BeeColony: no agent has health left to be picked as a parent; stopping after 0 of 9 children.\n"},
        {"every score is zero", false,
         [](UserSettings& s) {
             s.weightGED = 0;
             s.weightNodeDist = 1;
             s.pairNullValue = 0;
         },
         "BeeColony: no agent can be picked as a parent with a score sum of 0; stopping after 0 of 9 children.\n"},
        {"no score is a number", false,
         [](UserSettings& s) {
             s.edgeAddedGEDScore = s.edgeRemovedGEDScore = s.edgeFlippedGEDScore = 0;
             s.edgeDirectedToUndirectedGEDScore = s.edgeUndirectedToDirectedGEDScore = 0;
         },
         "nan; stopping after 0 of 9 children.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedNetworks nets(ringSif("a", 8, 2), ringSif("b", 8, 2), [&](UserSettings& s) {
            s.maxAgents = 10;
            // A configuration that passes the settings check is applied before preparation; the
            // refused one would make nets.ok false, so it is set afterwards.
            if (!c.afterCheck) c.configure(s);
        });
        if (c.afterCheck) c.configure(nets.settings);
        ASSERT_TRUE(nets.ok);
        LinkedColony linked(nets.data, 2);
        testing::internal::CaptureStdout();
        linked.colony.Init();
        const bool goesOn = linked.colony.Update();
        const std::string output = testing::internal::GetCapturedStdout();
        // False tells the caller to stop iterating, yet the pool must still be sorted and within
        // its size, as checked below.
        EXPECT_FALSE(goesOn);
        EXPECT_NE(std::string::npos, output.find(c.message)) << output;
        expectConsistentPool(linked.mgr, 10);
    }
}

// Healths beyond what a float counts in steps of one: retiring the weakest
// must still end.
TEST(ColonyTest, RoundEndsWithHugeHealth) {
    PreparedNetworks nets(ringSif("a", 8, 2), ringSif("b", 9, 2), [](UserSettings& s) {
        s.maxAgents = 10;
        // Neighbouring floats near 1e9 are 64 apart, so adding 1 to such a health has no effect.
        s.basicHealth = 1e9f;
    });
    ASSERT_TRUE(nets.ok);
    LinkedColony linked(nets.data, 0);
    testing::internal::CaptureStdout();
    linked.colony.Init();
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(linked.colony.Update());
        expectConsistentPool(linked.mgr, 10);
    }
    testing::internal::GetCapturedStdout();
}

// The invariants of any run: the best final score never gets worse and every
// agent stays consistent, round after round, greedy and conservative alike.
TEST(ColonyTest, RunKeepsItsBestAndEveryAgentConsistent) {
    const GeneratedPair pair = generatedPair(24);
    PreparedNetworks nets(pair.variable, pair.reference, [](UserSettings& s) { s.maxAgents = 30; });
    ASSERT_TRUE(nets.ok);
    LinkedColony linked(nets.data, 2);
    AgentMgr& mgr = linked.mgr;
    BeeColony& colony = linked.colony;
    testing::internal::CaptureStdout();
    colony.Init();
    ASSERT_EQ(27u, mgr.agents().size());
    double best = mgr.agents().front()->getFinalScore();
    for (unsigned round = 1; round <= 30; ++round) {
        SCOPED_TRACE(round);
        // The first 15 rounds run with the colony's own count. From then on the value is planted
        // before every round, since the colony may change it during Update.
        if (round > 15)
            TestAccess::stagnantRounds(colony) = 20;  // first picks take the conservative operator
        ASSERT_TRUE(colony.Update());
        expectConsistentPool(mgr, 30);
        const double roundBest = mgr.agents().front()->getFinalScore();
        // Lower scores are better and the pool is sorted ascending, so its front is the best.
        // Comparing with the previous round, not the start, catches a loss that a later round
        // makes up for.
        EXPECT_LE(roundBest, best);
        best = roundBest;
    }
    testing::internal::GetCapturedStdout();
}

}  // namespace
