/*
 * Checks how an Agent keeps its mapping, the inverse index and its cached scores consistent, and
 * how it writes and reads its state lines. The tests load two small networks into a fixture, build
 * agents on the default mapping, then change them through their methods or plant values through
 * TestAccess. A planted value or flag shows whether a later call kept, cleared or recomputed it.
 * Getters bring stale caches up to date, so the order of getters and flag checks matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "AlignmentFixture.h"
#include "input/ProteinNode.h"
#include "agent/Agent.h"
#include "support/RecordedLines.h"
#include "support/TestAccess.h"

namespace {

// Three variable and five reference nodes, no names in common.
const char* const kThreeNodes = "A u B\nB u C\n";
// With the three variable nodes this gives mappings of 3 + 5 = 8 positions, the length of the
// vectors expected below.
const char* const kFiveNodes = "V u W\nW u X\nX u Y\nY u Z\n";

// The order is final score, GED score, pair sum, tally, with 1 for stale: {1, 1, 1, 0} means that
// only the tally is up to date.
std::vector<uint32_t> staleFlags(const Agent& agent) {
    return {agent.finalScoreStale(), TestAccess::gedStale(agent), agent.pairSumStale(), TestAccess::tallyStale(agent)};
}

TEST(AgentTest, NewAgentStartsFromTheDefaultMapping) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(kThreeNodes, kFiveNodes));
    const Agent agent(fixture.data, fixture.data.varMapping());

    // An entry is the id of the variable node at that position, 0 for an empty one. indexv is the
    // inverse: entry id - 1 holds the position of the node, so ids 1, 2, 3 at positions 0, 1, 2
    // give {0, 1, 2}.
    EXPECT_EQ(agent.mapping().ids, (std::vector<uint32_t>{1, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(agent.indexv(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(TestAccess::pairDirty(agent), std::vector<uint8_t>(8, 1));
    EXPECT_EQ(TestAccess::pairScores(agent), std::vector<double>(8, 0.0));
    EXPECT_EQ(agent.getLife(), 0u);
    EXPECT_EQ(agent.getHealth(), fixture.settings.basicHealth);
    EXPECT_EQ(staleFlags(agent), (std::vector<uint32_t>{1, 1, 1, 1}));
    EXPECT_FALSE(agent.mapping().hashValid);
    // Compares addresses: the agent must refer to the holder's reference mapping, not to a copy of
    // it.
    EXPECT_EQ(&agent.refMapping(), &fixture.data.refMapping());
}

// After a swap exactly the pair scores that read a changed position are stale
// (the pair term counts, so they are cached):
// the two positions, plus, when the pair score holds a GED term, the positions
// of the neighbours of the moved nodes and of the two reference nodes.
TEST(AgentTest, SwapMarksWhatItChanges) {
    struct Case {
        double pairWeightGED;
        // One flag per mapping position, 1 where the pair score must be recomputed.
        std::vector<uint8_t> stale;
    };
    // A (position 0) has neighbour B at 1; reference V (position 0) has W at 1.
    const std::vector<Case> cases = {{1.0, {1, 1, 0, 0, 0, 1, 0, 0}}, {0.0, {1, 0, 0, 0, 0, 1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pairWeightGED);
        AlignmentFixture fixture;
        fixture.settings.pairWeightGED = c.pairWeightGED;
        fixture.settings.weightPairsum = 1.0;
        ASSERT_TRUE(fixture.load(kThreeNodes, kFiveNodes));
        Agent agent(fixture.data, fixture.data.varMapping());
        // Both reads bring the caches up to date, so that stale flags seen after the swap come
        // from the swap alone.
        agent.getFinalScore();
        agent.getPairSumScore();
        // Planted, so that the check at the end shows the swap clearing it.
        TestAccess::mapping(agent).hashValid = true;

        agent._swapMappingPos(0, 5);
        EXPECT_EQ(agent.mapping().ids, (std::vector<uint32_t>{0, 2, 3, 0, 0, 1, 0, 0}));
        EXPECT_EQ(agent.indexv(), (std::vector<uint32_t>{5, 1, 2}));
        EXPECT_EQ(TestAccess::pairDirty(agent), c.stale);
        // The whole-mapping tally was up to date and follows the swap.
        EXPECT_EQ(staleFlags(agent), (std::vector<uint32_t>{1, 1, 1, 0}));
        // A second agent on the swapped mapping counts its tally from nothing; the tally that was
        // adjusted during the swap must hold the same counts.
        const Agent fresh(fixture.data, agent.mapping());
        fresh._UpdateMappingGED();
        EXPECT_EQ(nonZeroCounts(fresh.gedInfo()), nonZeroCounts(agent.gedInfo()));
        EXPECT_FALSE(agent.mapping().hashValid);
    }
}

// The pair scores are taken over only when the score reads them; otherwise
// the copy recomputes them, to the same values.
TEST(AgentTest, CopyIsAFreshIndividualWithTheSourceCaches) {
    for (double weightPairsum : {1.0, 0.0}) {
        SCOPED_TRACE(weightPairsum);
        AlignmentFixture fixture;
        fixture.settings.weightPairsum = weightPairsum;
        ASSERT_TRUE(fixture.load(kThreeNodes, kFiveNodes));
        Agent source(fixture.data, fixture.data.varMapping());
        source._swapMappingPos(0, 4);
        const double finalScore = source.getFinalScore();
        source.getPairScore(2);
        TestAccess::mapping(source).hashValid = true;
        // An arbitrary value that no hashing produced here: finding 11 in the copy shows that the
        // hash was taken over and not computed anew.
        TestAccess::mapping(source).hash[0] = 11;
        source.setLife(7);
        source.setHealth(3.5f);

        // Life and health get values that differ both from the source's 7 and 3.5 and from a new
        // agent's, so the checks below show copyFrom resetting them rather than copying or leaving
        // them.
        Agent copy(fixture.data, fixture.data.varMapping());
        copy.setLife(9);
        copy.setHealth(1.0f);
        copy.copyFrom(source);

        EXPECT_EQ(copy.getLife(), 0u);
        EXPECT_EQ(copy.getHealth(), fixture.settings.basicHealth);
        EXPECT_EQ(copy.mapping().ids, source.mapping().ids);
        EXPECT_TRUE(copy.mapping().hashValid);
        EXPECT_EQ(copy.mapping().hash[0], 11u);
        EXPECT_EQ(copy.indexv(), source.indexv());
        EXPECT_EQ(copy.graphletValues(), source.graphletValues());
        // The flags are compared before the score getters further down, which would refresh stale
        // values and so change them.
        if (weightPairsum > 0) {
            EXPECT_EQ(TestAccess::pairDirty(copy), TestAccess::pairDirty(source));
            EXPECT_EQ(staleFlags(copy), staleFlags(source));
        } else {
            EXPECT_EQ(TestAccess::pairDirty(copy), std::vector<uint8_t>(TestAccess::pairDirty(source).size(), 1));
            EXPECT_TRUE(copy.pairSumStale());
        }
        EXPECT_EQ(nonZeroCounts(copy.gedInfo()), nonZeroCounts(source.gedInfo()));
        EXPECT_EQ(copy.getFinalScore(), finalScore);
        EXPECT_EQ(copy.getPairScore(2), source.getPairScore(2));
        EXPECT_EQ(copy.getPairSumScore(), source.getPairSumScore());
        // Last, because it covers the copied mapping and index together, after the getters have
        // worked on them.
        EXPECT_TRUE(copy.sanityCheck());
    }
}

TEST(AgentTest, MakeDirtyMarksEverythingAndRebuildsTheIndex) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(kThreeNodes, kFiveNodes));
    Agent agent(fixture.data, fixture.data.varMapping());
    agent.getFinalScore();
    agent.getPairSumScore();
    TestAccess::mapping(agent).hashValid = true;

    // setMapping alone must do both jobs the test is named for. A, B and C have ids 1, 2 and 3 and
    // now stand at 4, 6 and 1, hence the index {4, 6, 1}.
    agent.setMapping(fixture.mappingOf({"", "C", "", "", "A", "", "B", ""}));
    EXPECT_EQ(agent.indexv(), (std::vector<uint32_t>{4, 6, 1}));
    EXPECT_EQ(TestAccess::pairDirty(agent), std::vector<uint8_t>(8, 1));
    EXPECT_EQ(staleFlags(agent), (std::vector<uint32_t>{1, 1, 1, 1}));
    EXPECT_FALSE(agent.mapping().hashValid);
}

// Prematched A, B, C (ids 1..3 in both networks); D and E are not.
const char* const kPrematchedVariable = "A u B\nB u C\nC u D\n";
const char* const kPrematchedReference = "A u B\nB u C\nC u E\n";

// Each case damages a new agent in one way and expects exactly one message, so sanityCheck has to
// stop at its first failure. Damage made through TestAccess leaves the index as it was, where
// setMapping would rebuild it.
TEST(AgentTest, SanityCheckNamesTheFirstBrokenInvariant) {
    AlignmentFixture fixture;
    fixture.settings.matchSameNames = 1;
    ASSERT_TRUE(fixture.load(kPrematchedVariable, kPrematchedReference));
    // The cases rely on A, B and C filling positions 0 to 2 and D following at 3, so a different
    // matching ends the test here.
    ASSERT_EQ(fixture.data.firstNotPrematched(), 3u);
    const NodeMapping& start = fixture.data.varMapping();

    struct Case {
        const char* what;
        std::function<void(Agent&)> damage;
        const char* failure;  // nullptr: the check passes
    };
    // The start is ids 1, 2, 3, 4, 0, 0, 0, 0 with index 0, 1, 2, 3. Id 5 is therefore one beyond
    // the four variable nodes. When id 3 is removed, the index still points at the emptied
    // position 2, yet the missing node must be reported first. In the last case entry 1 names
    // position 0, which holds id 1 and so belongs to entry 0.
    const std::vector<Case> cases = {
        {"default mapping", [](Agent&) {}, nullptr},
        {"empty positions between prematched nodes",
         [&](Agent& a) {
             // Prematched nodes may have gaps between them and stand out of id order, here A, C,
             // B; what counts is that D comes after all three.
             a.setMapping(fixture.mappingOf({"A", "", "C", "", "B", "D", "", ""}));
         },
         nullptr},
        {"mapping shorter than the reference", [](Agent& a) { TestAccess::mapping(a).ids.pop_back(); },
         "sz == _refMapping.size()"},
        {"id beyond the variable group", [](Agent& a) { TestAccess::mapping(a).ids[4] = 5; }, "nodeId <= seen.size()"},
        {"id twice", [](Agent& a) { TestAccess::mapping(a).ids[4] = 2; }, "Node 2 exists twice (k = 1)!\n"},
        {"prematched node after others",
         [](Agent& a) {
             // B moves from position 1 to 4, behind D at 3, which is not prematched. The gap left
             // at 1 is allowed.
             TestAccess::mapping(a).ids[1] = 0;
             TestAccess::mapping(a).ids[4] = 2;
         },
         "!(node->prematched && !wasPrematched)"},
        {"prematch differs from the reference",
         [](Agent& a) {
             // D now faces the prematched C of the reference at position 2. That must be found
             // before position 3, where C behind D would also break the order rule.
             TestAccess::mapping(a).ids[2] = 4;
             TestAccess::mapping(a).ids[3] = 3;
         },
         "!_refMapping.node[i] || (_refMapping.node[i]->prematched == node->prematched)"},
        {"id missing", [](Agent& a) { TestAccess::mapping(a).ids[2] = 0; }, "Node 3 does not exist!\n"},
        {"index out of range", [](Agent& a) { TestAccess::indexv(a)[0] = 99; },
         "Index vector out of range: Is 99 but should be < 8\n"},
        {"index at an empty position", [](Agent& a) { TestAccess::indexv(a)[0] = 5; },
         "Index vector points to NULL-node (5 at 0)\n"},
        {"two index entries naming one position", [](Agent& a) { TestAccess::indexv(a)[1] = a.indexv()[0]; },
         "Index vector has wrong entry (0 at 1, should be 0)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Agent agent(fixture.data, start);
        c.damage(agent);
        // sanityCheck reports to stderr; the capture lets the text be compared, and shows that a
        // passing check prints nothing.
        testing::internal::CaptureStderr();
        const bool sane = agent.sanityCheck();
        const std::string errors = testing::internal::GetCapturedStderr();
        if (!c.failure) {
            EXPECT_TRUE(sane);
            EXPECT_EQ(errors, "");
            continue;
        }
        EXPECT_FALSE(sane);
        const std::string head = std::string("SANITY CHECK FAILED: \"") + c.failure + "\", File: src/shared/Agent:";
        ASSERT_EQ(errors.substr(0, head.size()), head);
        // Then the line number of the check and the line end.
        const std::string line = errors.substr(head.size());
        // The number itself is left open, so that edits to the checked source do not break the
        // test. The first non-digit must be the final newline: "123\n" has size 4 and its first
        // non-digit at 3. A second message would fail this. The size test comes first because
        // back() may not be called on an empty string.
        EXPECT_TRUE(line.size() >= 2 && line.find_first_not_of("0123456789") == line.size() - 1 && line.back() == '\n')
            << errors;
    }
}

TEST(AgentTest, StateFileLinesRoundTrip) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(kThreeNodes, kFiveNodes));
    Agent saved(fixture.data, fixture.data.varMapping());
    saved._swapMappingPos(0, 6);
    saved.setLife(7);
    saved.setHealth(42.5f);

    testsupport::RecordedLines lines;
    saved.serialize(lines);
    EXPECT_EQ(lines.head, "");
    // The swap took id 1 from position 0 to 6, so it is the seventh number. A space follows each
    // id, including the last one before the line end.
    EXPECT_EQ(lines.tail, "AGENT 0 2 3 0 0 0 1 0 \nAGENT_LIFE 7\nAGENT_HEALTH 42.5\n");

    // The agent pool reads the AGENT line; the agent reads its attributes.
    Agent loaded(fixture.data, fixture.data.varMapping());
    EXPECT_TRUE(testsupport::replayLines(loaded, lines.tail.substr(lines.tail.find("AGENT_LIFE"))));
    EXPECT_EQ(loaded.getLife(), 7u);
    EXPECT_EQ(loaded.getHealth(), 42.5f);
}

TEST(AgentTest, UnserializeAcceptsOnlyItsOwnLines) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(kThreeNodes, kFiveNodes));
    Agent agent(fixture.data, fixture.data.varMapping());
    EXPECT_TRUE(agent.unserialize("AGENT_LIFE", "12"));
    EXPECT_TRUE(agent.unserialize("AGENT_HEALTH", "0.25"));
    EXPECT_FALSE(agent.unserialize("AGENT_AGE", "3"));
    // The mapping line is refused here although serialize writes it, which is why the round trip
    // above replays from AGENT_LIFE on.
    EXPECT_FALSE(agent.unserialize("AGENT", "1 2 3 "));
    EXPECT_EQ(agent.getLife(), 12u);
    EXPECT_EQ(agent.getHealth(), 0.25f);
    // Words that are not a number whole fail the line and change nothing.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(agent.unserialize("AGENT_LIFE", "many"));
    EXPECT_FALSE(agent.unserialize("AGENT_LIFE", "3x"));
    EXPECT_FALSE(agent.unserialize("AGENT_HEALTH", "0,5"));
    // Far below the smallest double, about 4.9e-324, so it would read as 0; it has to be refused
    // instead of stored as a health of 0.
    EXPECT_FALSE(agent.unserialize("AGENT_HEALTH", "1e-400"));
    // The whole output is compared: one line for each of the four refused values, in call order,
    // and nothing else.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: AGENT_LIFE: \"many\" is not a whole number\n"
                                                      "Error: AGENT_LIFE: \"3x\" is not a whole number\n"
                                                      "Error: AGENT_HEALTH: \"0,5\" is not a number\n"
                                                      "Error: AGENT_HEALTH: \"1e-400\" is too small to tell from 0\n");
    EXPECT_EQ(agent.getLife(), 12u);
    EXPECT_EQ(agent.getHealth(), 0.25f);
}

// A colony run with maxHealthDrop 0 can leave an agent's health NaN; the
// state holds it as %g prints it, and a resume takes it back as it was.
TEST(AgentTest, HealthReadsBackWhatTheStateWrites) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(kThreeNodes, kFiveNodes));
    Agent agent(fixture.data, fixture.data.varMapping());
    // The finite values need no more than the six significant digits %g prints, so they can come
    // back exactly equal.
    for (float health : {0.0f, 12.5f, 1e-6f, std::nanf(""), -std::nanf(""), INFINITY}) {
        agent.setHealth(health);
        testsupport::RecordedLines lines;
        agent.serialize(lines);
        const std::string key = "AGENT_HEALTH ";
        const size_t start = lines.tail.find(key) + key.size();
        const std::string text = lines.tail.substr(start, lines.tail.find('\n', start) - start);
        SCOPED_TRACE(text);
        // A value not in the list, so that an unserialize which returned true without storing
        // anything would be noticed.
        agent.setHealth(7);
        ASSERT_TRUE(agent.unserialize("AGENT_HEALTH", text));
        // NaN is unequal to itself, so EXPECT_EQ would fail even after a correct read. The sign of
        // the NaN is not compared.
        if (std::isnan(health))
            EXPECT_TRUE(std::isnan(agent.getHealth()));
        else
            EXPECT_EQ(agent.getHealth(), health);
    }
}

}  // namespace
