// The indexed tallies and the incremental caches against plain computations,
// over many small random networks. Fixed seeds: every run sees the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AlignmentFixture.h"
#include "RandomAlignment.h"
#include "input/NodePrototype.h"
#include "input/ProteinNode.h"
#include "precalc/DataHolder.h"
#include "agent/Agent.h"
#include "support/TestAccess.h"

namespace {

// Edge sets hold pairs of names, so a node is looked up by its prototype's name; the node must not
// be null.
const std::string& nameOf(const ProteinNode* node) { return node->proto->name; }

// Counts distinct partners in either direction: the set folds a-b and b-a into one, so a partner
// linked both ways adds 1, not 2.
uint32_t plainDegree(const EdgeSet& edges, const ProteinNode* node) {
    std::set<std::string> linked;
    for (const auto& edge : edges) {
        if (edge.first == nameOf(node))
            linked.insert(edge.second);
        if (edge.second == nameOf(node))
            linked.insert(edge.first);
    }
    return linked.size();
}

// Asks for the edge in the given direction only. A null node, the empty side of a position, has no
// edges.
bool linked(const EdgeSet& edges, const ProteinNode* from, const ProteinNode* to) {
    return from && to && edges.count({nameOf(from), nameOf(to)});
}

// The nodes of both sides at position q of the agent's mapping.
std::pair<const ProteinNode*, const ProteinNode*> nodesAt(const Agent& agent, unsigned q) {
    const DataHolder& h = agent.holder();
    const unsigned v = h.settings().varGroup;
    // The variable group's node comes from the agent's mapping and the other group's from its
    // reference mapping. Callers must expect null on either side.
    return {h.nodeOf(v, agent.mapping().ids[q]), h.nodeOf(1 - v, agent.refMapping().ids[q])};
}

// The tally of position p straight from the definition: the edges between the
// two nodes of p and those of every other position.
void plainTally(const EdgeSet& varEdges, const EdgeSet& refEdges, const Agent& agent, unsigned p, GEDInfo& info) {
    // Adds to info without clearing it, so one GEDInfo can gather a single position or, over
    // repeated calls, the whole mapping.
    const ProteinNode *a, *b;
    std::tie(a, b) = nodesAt(agent, p);
    if (!a && !b)
        return;
    if (!a) {
        // A reference node without a partner counts once in slot 16. Its neighbours go to slot 12
        // = 4 + 8, the code below for a reference edge in both directions, whatever direction the
        // edges really have.
        info.counts[16] += 1;
        info.counts[12] += plainDegree(refEdges, b);
        return;
    }
    if (!b) {
        // The mirror case: slot 17 for the lone variable node, and slot 3 = 1 + 2, both directions
        // on the variable side, for its neighbours.
        info.counts[17] += 1;
        info.counts[3] += plainDegree(varEdges, a);
        return;
    }
    for (unsigned q = 0; q < agent.mapping().size(); ++q) {
        if (q == p)
            continue;
        const ProteinNode *x, *y;
        std::tie(x, y) = nodesAt(agent, q);
        // Each of the four possible directed edges sets one bit: 1 and 2 for the variable side out
        // and in, 4 and 8 for the reference side. Edges both ways between a and x but only b to y
        // give 1 + 2 + 4 = 7. Code 0 means no edge on either side and is not tallied.
        const unsigned code = linked(varEdges, a, x) | linked(varEdges, x, a) << 1 | linked(refEdges, b, y) << 2 |
                              linked(refEdges, y, b) << 3;
        if (code != 0)
            info.counts[code] += 1;
    }
}

TEST(ScoringPropertyTest, IndexedTalliesEqualPlainTallies) {
    for (const Trial& trial : trials()) {
        SCOPED_TRACE(testing::Message() << "seed " << trial.seed);
        AlignmentFixture fixture;
        EdgeSet edges[2];
        ASSERT_TRUE(loadTrial(trial, fixture, edges, true));
        const EdgeSet& varEdges = edges[fixture.varGroup()];
        const EdgeSet& refEdges = edges[fixture.refGroup()];
        // The mappings follow from the trial's seed alone, so a failing seed named in the trace
        // can be run again.
        std::mt19937 rng(trial.seed * 7919);
        for (unsigned round = 0; round < 5; ++round) {
            const Agent agent(fixture.data, shuffled(fixture.data, rng));
            GEDInfo plainWhole;
            for (unsigned p = 0; p < agent.mapping().size(); ++p) {
                GEDInfo plain;
                plainTally(varEdges, refEdges, agent, p, plain);
                // The whole is the plain sum over positions, so two full positions joined by an
                // edge are met twice, once from each end, with the in and out bits exchanged.
                plainTally(varEdges, refEdges, agent, p, plainWhole);
                GEDInfo indexed;
                agent.getPairGED(p, indexed);
                ASSERT_EQ(nonZeroCounts(indexed), nonZeroCounts(plain)) << "position " << p;
            }
            agent._UpdateMappingGED();
            ASSERT_EQ(nonZeroCounts(agent.gedInfo()), nonZeroCounts(plainWhole));
        }
    }
}

// Builds a second agent from the same holder and mapping, with nothing carried over, and reports
// the first difference. Scores are compared with no tolerance: an incremental update must reach
// exactly the value of a computation from scratch.
testing::AssertionResult sameAsFreshAgent(const Agent& agent) {
    const Agent fresh(agent.holder(), agent.mapping());
    if (agent.indexv() != fresh.indexv())
        return testing::AssertionFailure() << "index vector differs";
    for (unsigned p = 0; p < agent.mapping().size(); ++p)
        if (agent.getPairScore(p) != fresh.getPairScore(p))
            return testing::AssertionFailure() << "pair score " << p << ": " << agent.getPairScore(p) << " vs "
                                               << fresh.getPairScore(p);
    const double scores[][2] = {{agent.getPairSumScore(), fresh.getPairSumScore()},
                                {agent.getGEDScore(), fresh.getGEDScore()},
                                {agent.getEdgeCorrectness(), fresh.getEdgeCorrectness()},
                                {agent.getFinalScore(), fresh.getFinalScore()}};
    const char* names[] = {"pair sum", "GED", "edge correctness", "final"};
    for (unsigned k = 0; k < 4; ++k)
        if (scores[k][0] != scores[k][1])
            return testing::AssertionFailure() << names[k] << ": " << scores[k][0] << " vs " << scores[k][1];
    if (nonZeroCounts(agent.gedInfo()) != nonZeroCounts(fresh.gedInfo()))
        return testing::AssertionFailure() << "whole tally differs";
    return testing::AssertionSuccess();
}

// Reads some of the agent's scores, leaving the others stale.
void readSomeScores(const Agent& agent, std::mt19937& rng) {
    switch (rng() % 5) {
        // Draws a second number for the position, so the mapping must not be empty.
        case 0: agent.getPairScore(rng() % agent.mapping().size()); break;
        case 1: agent.getPairSumScore(); break;
        case 2: agent.getGEDScore(); break;
        case 3: agent.getEdgeCorrectness(); break;
        default: agent.getFinalScore(); break;
    }
}

// Exchanges among a few distinct free positions, grouped: the tally follows
// the group once at its end.
void groupedSwaps(Agent& agent, std::mt19937& rng) {
    const DataHolder& data = agent.holder();
    std::vector<uint32_t> group;
    // Prematched positions lie before firstNotPrematched() and are never offered for a swap.
    for (uint32_t p = data.firstNotPrematched(); p < agent.mapping().size(); ++p)
        group.push_back(p);
    std::shuffle(group.begin(), group.end(), rng);
    // Cutting a shuffled list leaves distinct positions, 2 to 6 of them, or fewer if fewer are
    // free.
    group.resize(std::min<size_t>(group.size(), 2 + rng() % 5));
    agent.beginGroupedSwaps(group.data(), unsigned(group.size()));
    // Two swaps per position, so 5 positions get 10. The two picks may be the same position, which
    // tests a swap with itself. An empty group runs no pass and so never reaches the modulo by its
    // size.
    for (unsigned swap = 0; swap < 2 * group.size(); ++swap)
        agent._swapMappingPos(group[rng() % group.size()], group[rng() % group.size()]);
    agent.endGroupedSwaps();
}

// Walks one agent through 60 random changes and compares it with a fresh one now and then. A
// failed ASSERT returns from this function only, so the calling test goes on with its next trial.
void checkIncrementalCaches(const Trial& trial, bool everyTerm) {
    AlignmentFixture fixture;
    EdgeSet edges[2];
    ASSERT_TRUE(loadTrial(trial, fixture, edges, everyTerm));
    const DataHolder& data = fixture.data;
    const unsigned n = data.varMapping().size();
    // Used as a modulus below, so the trial must leave at least one position free.
    const unsigned free = n - data.firstNotPrematched();
    std::mt19937 rng(trial.seed * 104729);
    Agent agent(data, data.varMapping());
    Agent other(data, data.varMapping());
    for (unsigned step = 0; step < 60; ++step) {
        switch (rng() % 5) {
            case 0: {
                const bool tallyKnown = !TestAccess::tallyStale(agent);
                groupedSwaps(agent, rng);
                // Compared in both directions: a known tally stays known, and a stale one is not
                // recomputed by the group.
                ASSERT_EQ(tallyKnown, !TestAccess::tallyStale(agent));
                break;
            }
            case 1:
            case 2: {
                // An up-to-date tally is kept up to date by the swap, not recomputed.
                const bool tallyKnown = !TestAccess::tallyStale(agent);
                agent._swapMappingPos(data.firstNotPrematched() + rng() % free,
                                      data.firstNotPrematched() + rng() % free);
                ASSERT_EQ(tallyKnown, !TestAccess::tallyStale(agent));
                break;
            }
            case 3:
                other.setMapping(shuffled(data, rng));
                // One score is read first, so the copy is taken from an agent whose caches are
                // partly filled.
                readSomeScores(other, rng);
                agent.copyFrom(other);
                break;
            default:
                agent.setMapping(shuffled(data, rng));
                break;
        }
        readSomeScores(agent, rng);
        // The comparison calls every getter on the agent, which may refresh its caches. Checking
        // only about every third step lets several changes pile up on stale values.
        if (rng() % 3 == 0) {
            ASSERT_TRUE(sameAsFreshAgent(agent)) << "step " << step;
        }
    }
    // The last step may have gone unchecked.
    ASSERT_TRUE(sameAsFreshAgent(agent));
}

// Once with every term (the pair scores cached) and once with the defaults
// (the pair scores computed at every read).
TEST(ScoringPropertyTest, IncrementalCachesEqualAFreshAgent) {
    for (const Trial& trial : trials()) {
        for (bool everyTerm : {true, false}) {
            SCOPED_TRACE(testing::Message() << "seed " << trial.seed << (everyTerm ? " every term" : " defaults"));
            checkIncrementalCaches(trial, everyTerm);
        }
    }
}

}  // namespace
