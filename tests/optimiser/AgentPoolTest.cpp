/*
 * Exercises the agent pool: reuse of deleted agents, closing of gaps, removal of duplicates, sort
 * order and the reading of agent records, and finally the colony passes that fill in scores and
 * hashes. Most tests share a fixture with two prepared rings of four nodes, and plant scores,
 * hashes or gaps through TestAccess instead of running the optimiser. An agent moves between two
 * lists, the pool and the recycle list, and the tests mostly check which of them holds it
 * afterwards. Tests that loop over a table reuse one manager, so they hand their agents back and
 * empty the pool after each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "ScoredAgent.h"
#include "optimiser/AgentMgr.h"
#include "optimiser/BeeColony.h"
#include "optimiser/MurmurHash3.h"
#include "agent/Agent.h"
#include "support/PreparedNetworks.h"
#include "support/TestAccess.h"
#include "threads/ThreadPool.h"

namespace {

class AgentPoolTest : public ::testing::Test {
protected:
    AgentPoolTest() : nets(ringSif("a", 4, 0), ringSif("b", 4, 0)), mgr(nets.data) {}

    // Two agents given the same score and the same hash byte are twins to DropDuplicates; changing
    // either argument makes them distinct.
    Agent* addScored(double score, uint8_t hashByte) { return addScoredAgent(mgr, score, hashByte); }

    // Must stay above mgr: members are built in declaration order, and mgr is constructed from
    // nets.data.
    PreparedNetworks nets;
    AgentMgr mgr;
};

TEST_F(AgentPoolTest, NetworksArePrepared) {
    ASSERT_TRUE(nets.ok);
    // Four nodes from each ring. The agent records further down need exactly this many ids.
    EXPECT_EQ(8u, nets.positions());
}

// Reuse resets the life but leaves the health as it was, so code that takes an agent from newAgent
// has to set the health itself.
TEST_F(AgentPoolTest, NewAgentAfterDeleteHandsTheSameAgentBackWithLifeZero) {
    Agent* agent = mgr.newAgent();
    agent->setLife(7);
    agent->setHealth(3.0f);
    mgr.deleteAgent(agent);
    Agent* again = mgr.newAgent();
    EXPECT_EQ(agent, again);
    EXPECT_EQ(0u, again->getLife());
    EXPECT_EQ(3.0f, again->getHealth());  // the caller overwrites what it needs
    EXPECT_TRUE(TestAccess::recycled(mgr).empty());
    // newAgent does not enter the agent into the pool, and the recycle list is empty by now, so
    // without this push neither list would hold it.
    TestAccess::agents(mgr).push_back(again);
}

TEST_F(AgentPoolTest, CompactWithoutGapLeavesTheRecycleListAlone) {
    addScored(0.1, 1);
    addScored(0.2, 2);
    // Puts one agent on the recycle list, so that a compaction freeing one although no slot is
    // null would show up as size 0.
    mgr.deleteAgent(mgr.newAgent());
    mgr.Compact();
    EXPECT_EQ(2u, mgr.agents().size());
    EXPECT_EQ(1u, TestAccess::recycled(mgr).size());
}

// The pool goes from first, null, third, null, fourth to first, third, fourth. The recycle list
// holds keptRecycled and then gone; the compaction takes one agent off its end, however many gaps
// it closed, so gone must not be used after it.
TEST_F(AgentPoolTest, CompactClosesGapsInOrderAndFreesTheLastRecycledAgent) {
    Agent* first = addScored(0.1, 1);
    Agent* gone = addScored(0.2, 2);
    Agent* third = addScored(0.3, 3);
    Agent* fourth = addScored(0.4, 4);
    Agent* keptRecycled = mgr.newAgent();
    mgr.deleteAgent(keptRecycled);
    // The slot is cleared by hand because deleteAgent only recycles the agent; a pointer left here
    // would keep it in both lists.
    TestAccess::agents(mgr)[1] = nullptr;
    mgr.deleteAgent(gone);
    TestAccess::agents(mgr)[3] = nullptr;
    TestAccess::agents(mgr).push_back(fourth);  // a gap before the last entry, too
    mgr.Compact();
    EXPECT_EQ((std::vector<Agent*>{first, third, fourth}), mgr.agents());
    EXPECT_EQ(std::vector<Agent*>{keptRecycled}, TestAccess::recycled(mgr));
}

// Each agent is compared with the first one of its run of equal scores, not with its neighbour.
// That is why H K K keeps both Ks: neither matches H, and they are not compared with each other.
TEST_F(AgentPoolTest, DropDuplicatesRemovesOnlyTwinsOfEachRunsFirstAgent) {
    struct Case {
        const char* name;
        // DropDuplicates is called without a sort before it, so equal scores have to stand next to
        // each other here.
        std::vector<std::pair<double, uint8_t>> agents;  // in sorted order
        std::vector<size_t> survivors;                   // indexes into agents
    };
    // NaN is unequal even to itself, so two agents with this score form no run and both survive,
    // although their hashes agree.
    const double nan = std::nan("");
    const Case cases[] = {
        {"empty pool", {}, {}},
        {"single agent", {{0.5, 1}}, {0}},
        {"H H K loses the second", {{0.5, 1}, {0.5, 1}, {0.5, 2}}, {0, 2}},
        {"H K K loses nothing", {{0.5, 1}, {0.5, 2}, {0.5, 2}}, {0, 1, 2}},
        {"H H H keeps the first", {{0.5, 1}, {0.5, 1}, {0.5, 1}}, {0}},
        {"equal hashes, other scores", {{0.4, 1}, {0.5, 1}}, {0, 1}},
        {"each run on its own", {{0.4, 1}, {0.4, 1}, {0.5, 1}, {0.5, 1}}, {0, 2}},
        {"scores that are not numbers", {{nan, 1}, {nan, 1}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Agent*> built;
        for (const auto& [score, hashByte] : c.agents)
            built.push_back(addScored(score, hashByte));
        // Read after the agents are built, since building may draw on those that earlier cases
        // recycled.
        const size_t recycledBefore = TestAccess::recycled(mgr).size();
        mgr.DropDuplicates();
        std::vector<Agent*> expected;
        for (size_t index : c.survivors)
            expected.push_back(built[index]);
        EXPECT_EQ(expected, mgr.agents());
        // In H H H two agents are dropped and one of them is freed, so the recycle list grows by
        // 1. With nothing dropped there is no gap to close and the list keeps its size.
        const size_t dropped = built.size() - expected.size();
        // Dropped agents are recycled; the compaction frees one of them.
        EXPECT_EQ(recycledBefore + dropped - (dropped > 0 ? 1 : 0), TestAccess::recycled(mgr).size());
        for (Agent* agent : mgr.agents())
            mgr.deleteAgent(agent);
        // deleteAgent leaves the pointers in the pool. Without this the next case would start with
        // agents that are also on the recycle list.
        TestAccess::agents(mgr).clear();
    }
}

// The result keeps pool order and is not grouped by score: NaN, 0.1, NaN, 0.1, 0.3 yields the
// first four as they stand. Unlike in DropDuplicates, NaN counts as tied with NaN here.
TEST_F(AgentPoolTest, TiedScoresAreEqualOnesAndNaNsInPoolOrder) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<double> scores;  // pool order
        std::vector<size_t> tied;    // indexes
    };
    const Case cases[] = {
        {"no ties", {0.3, 0.1, 0.2}, {}},
        {"a pair apart", {0.2, 0.1, 0.2, 0.4}, {0, 2}},
        {"zero of either sign", {0.0, 0.5, -0.0}, {0, 2}},
        {"NaN ties NaN only", {nan, 0.1, nan, 0.1, 0.3}, {0, 1, 2, 3}},
        {"a lone NaN", {0.1, nan}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Agent*> built;
        for (double score : c.scores)
            built.push_back(addScored(score, 0));
        std::vector<Agent*> expected;
        for (size_t index : c.tied)
            expected.push_back(built[index]);
        EXPECT_EQ(expected, mgr.AgentsWithTiedScores());
        for (Agent* agent : mgr.agents())
            mgr.deleteAgent(agent);
        TestAccess::agents(mgr).clear();
    }
}

TEST_F(AgentPoolTest, DuplicateSortOrdersTiesByStoredHashBytes) {
    // First half 0x0100 is stored as bytes 00 01, 0x0001 as 01 00.
    Agent* lowBytes = addScored(0.5, 0);
    // As integers the order would be the reverse, 0x0001 before 0x0100. Comparing the bytes from
    // the lowest address on a little-endian machine puts 00 01 first, and that is the order
    // expected below.
    TestAccess::mapping(*lowBytes).hash[0] = 0x0100;
    Agent* highBytes = addScored(0.5, 0);
    TestAccess::mapping(*highBytes).hash[0] = 0x0001;
    Agent* better = addScored(0.25, 9);
    // Starts the tied pair in the wrong order, so a sort that ignored the hash and kept ties in
    // place would fail.
    std::swap(TestAccess::agents(mgr)[0], TestAccess::agents(mgr)[1]);
    mgr.SortForDuplicateRemoval();
    EXPECT_EQ((std::vector<Agent*>{better, lowBytes, highBytes}), mgr.agents());
}

// A plain less-than on doubles is no valid ordering once NaN is among them, so the comparison has
// to place NaN explicitly.
TEST_F(AgentPoolTest, SortPutsScoresThatAreNotNumbersLast) {
    Agent* notNumber = addScored(std::nan(""), 1);
    Agent* worse = addScored(0.75, 2);
    Agent* best = addScored(0.25, 3);
    Agent* notNumberEither = addScored(std::nan(""), 4);
    mgr.Sort();
    ASSERT_EQ(4u, mgr.agents().size());
    EXPECT_EQ(best, mgr.agents()[0]);
    EXPECT_EQ(worse, mgr.agents()[1]);
    // The order of the two NaN agents between themselves is left open, so either one may come
    // first.
    EXPECT_TRUE((mgr.agents()[2] == notNumber && mgr.agents()[3] == notNumberEither) ||
                (mgr.agents()[2] == notNumberEither && mgr.agents()[3] == notNumber));
}

// A record lists one id per position: each variable node's id, 1 to 4, exactly once and 0
// elsewhere. Malformed text or a wrong count makes unserialize return false; a well-formed record
// with an impossible mapping returns true but adds no agent.
TEST_F(AgentPoolTest, AgentRecordsFromStateFile) {
    struct Case {
        const char* ids;
        bool result;
        bool accepted;
        const char* output;
    };
    const char* const rejected = "WARNING: Failed to load Agent, mapping is incorrect or incompatible with current settings!\n";
    const Case cases[] = {
        {"1 2 3 4 0 0 0 0 ", true, true, ""},
        {"0 0 4 0 3 2 0 1", true, true, ""},
        {"1 2 3 0 0 0 0 ", false, false, "AgentMgr::unserialize: ERROR: 7 nodes in mapping, but should be 8!\n"},
        {"1 2 3 4 0 0 0 0 0 ", false, false, "AgentMgr::unserialize: ERROR: 9 nodes in mapping, but should be 8!\n"},
        {"1 2 3 9 0 0 0 0 ", true, false, rejected},  // id beyond the positions
        {"1 2 3 5 0 0 0 0 ", true, false, rejected},  // a position's id, but no variable node's
        {"1 1 3 4 0 0 0 0 ", true, false, rejected},  // id twice
        {"1 2 3 0 0 0 0 0 ", true, false, rejected},  // id missing
        {"1 2 3 4 0 0 0 x ", false, false, "AgentMgr::unserialize: ERROR: \"x\" is not a node id\n"},
        // Stream extraction would take 0 of "0.5" and 1 of "1x", and wrap "-1".
        {"1 2 3 4 0 0 0 0.5 ", false, false, "AgentMgr::unserialize: ERROR: \"0.5\" is not a node id\n"},
        {"1x 2 3 4 0 0 0 0 ", false, false, "AgentMgr::unserialize: ERROR: \"1x\" is not a node id\n"},
        {"1 2 3 4 0 0 0 -1 ", false, false, "AgentMgr::unserialize: ERROR: \"-1\" is not a node id\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ids);
        const size_t before = mgr.agents().size();
        // The agent that later attribute records apply to. A record that is refused must leave it
        // unchanged.
        Agent* current = TestAccess::current(mgr);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.result, mgr.unserialize("AGENT", c.ids));
        EXPECT_EQ(c.output, testing::internal::GetCapturedStdout());
        // Captured only to keep the test's output quiet; the text is not checked.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(before + (c.accepted ? 1 : 0), mgr.agents().size());
        EXPECT_EQ(c.accepted ? mgr.agents().back() : current, TestAccess::current(mgr));
    }
    // A rejected mapping must not come back through recycling.
    EXPECT_TRUE(TestAccess::recycled(mgr).empty());
}

TEST_F(AgentPoolTest, AgentAttributesGoToTheAgentReadLast) {
    // No agent has been read yet, so the attribute has nothing to go to and is refused.
    EXPECT_FALSE(mgr.unserialize("AGENT_LIFE", "3"));
    ASSERT_TRUE(mgr.unserialize("AGENT", "1 2 3 4 0 0 0 0 "));
    EXPECT_TRUE(mgr.unserialize("AGENT_LIFE", "3"));
    EXPECT_TRUE(mgr.unserialize("AGENT_HEALTH", "42.5"));
    // An unknown attribute is refused even though there is a current agent, and so is a key that
    // does not belong to agents.
    EXPECT_FALSE(mgr.unserialize("AGENT_COLOUR", "blue"));
    EXPECT_FALSE(mgr.unserialize("ITERATIONS", "3"));
    ASSERT_EQ(1u, mgr.agents().size());
    EXPECT_EQ(3u, mgr.agents()[0]->getLife());
    EXPECT_EQ(42.5f, mgr.agents()[0]->getHealth());
}

// A state file without its PREPARE line: no record can fit a mapping that
// does not exist yet, not even an empty one.
TEST(AgentRecordTest, RecordsBeforePreparationAreRefused) {
    UserSettings settings;
    DataHolder unprepared(settings);
    AgentMgr mgr(unprepared);
    // The empty record is the tricky one: its zero ids would agree with a count of zero positions,
    // so comparing counts alone would let it through.
    for (const char* ids : {"", "1 2 0 "}) {
        SCOPED_TRACE(ids);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(mgr.unserialize("AGENT", ids));
        EXPECT_EQ("AgentMgr::unserialize: ERROR: agent record before the networks are prepared!\n",
                  testing::internal::GetCapturedStdout());
    }
    EXPECT_TRUE(mgr.agents().empty());
    // The refused records must not have left a current agent behind.
    EXPECT_FALSE(mgr.unserialize("AGENT_LIFE", "3"));
}

// Scoring and hashing run serially without a worker pool and as jobs with one.
TEST_F(AgentPoolTest, ScoringAndHashingTakeTheStaleAgents) {
    for (unsigned workers : {0u, 2u}) {
        SCOPED_TRACE(workers);
        // Declared before the colony, which keeps using it, so that it is destroyed after the
        // colony.
        ThreadPool pool;
        if (workers)
            pool.start(workers);
        AgentMgr pooled(nets.data);
        const tolvar::RunOptions options;
        BeeColony colony(nets.data, options, workers ? &pool : nullptr);
        colony.Link(pooled);
        Agent* a = pooled.newAgent();
        Agent* b = pooled.newAgent();
        Agent* c = pooled.newAgent();
        Agent* d = pooled.newAgent();
        Agent* lone = pooled.newAgent();
        // The same swap on c and d gives them equal mappings and so equal scores. With the
        // untouched a and b that makes two tied pairs, while lone gets swaps of its own.
        c->_swapMappingPos(0, 5);
        d->_swapMappingPos(0, 5);
        lone->_swapMappingPos(0, 1);
        lone->_swapMappingPos(2, 7);
        TestAccess::agents(pooled) = {a, b, c, d, lone};
        colony._CalcScores();
        for (Agent* agent : pooled.agents())
            EXPECT_FALSE(agent->finalScoreStale());
        EXPECT_EQ(0.0, a->getFinalScore());  // the rings map onto each other
        // The three scores must differ, or lone would tie with a pair and be hashed, and the check
        // on it below would mean nothing.
        ASSERT_NE(a->getFinalScore(), c->getFinalScore());
        ASSERT_NE(lone->getFinalScore(), a->getFinalScore());
        ASSERT_NE(lone->getFinalScore(), c->getFinalScore());

        // Only agents whose score ties another's are hashed.
        colony._CalcHashes();
        for (Agent* agent : {a, b, c, d}) {
            EXPECT_TRUE(agent->mapping().hashValid);
            uint64_t expected[2];
            // The hash covers the ids as raw memory, four bytes for each position, with seed 0.
            MurmurHash3_x64_128(agent->mapping().ids.data(), 4 * agent->mapping().size(), 0, expected);
            EXPECT_EQ(expected[0], agent->mapping().hash[0]);
            EXPECT_EQ(expected[1], agent->mapping().hash[1]);
        }
        EXPECT_FALSE(lone->mapping().hashValid);
        EXPECT_EQ(0, memcmp(a->mapping().hash, b->mapping().hash, 16));
        EXPECT_NE(0, memcmp(a->mapping().hash, c->mapping().hash, 16));

        // Up-to-date agents are left alone: a planted score and hash stay.
        TestAccess::setFinalScore(*a, 0.0);
        // The score of a still ties with b, so a is among the agents considered for hashing; the
        // valid flag alone keeps the 7 from being overwritten.
        TestAccess::mapping(*a).hash[0] = 7;
        colony._CalcScores();
        colony._CalcHashes();
        EXPECT_EQ(7u, a->mapping().hash[0]);
        // A recomputation would bring back 0, so 0.5 surviving shows that the agent was skipped.
        TestAccess::setFinalScore(*a, 0.5);
        colony._CalcScores();
        EXPECT_EQ(0.5, a->getFinalScore());
        colony.Unlink();
    }
}

}  // namespace
