// Every path by which the colony changes an agent's mapping (swaps, grouped
// swaps, copies, whole new mappings, the mutation operators and scouts)
// keeps the agent's cost equal to the definitions of the measures, and G1
// paired under ec and s3. Fixed seeds: every run sees the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>

#include "optimiser/Mutators.h"
#include "optimiser/ScoutInit.h"
#include "agent/Agent.h"
#include "agent/RandomAlignment.h"
#include "threads/MTRand.h"

namespace {

// One case per objective, so that each runs on its own.
class ObjectivePathsTest : public testing::TestWithParam<ObjectiveCase> {
protected:
    // Checks the agent against the definitions after each path.
    void expectConsistent(const Agent& agent, const char* path) {
        SCOPED_TRACE(path);
        if (agent.objective().keepsG1Paired()) {
            EXPECT_TRUE(everyG1ProteinPaired(*_fixture, agent.mapping()));
        }
        EXPECT_TRUE(closeTo(agent.getFinalScore(), expectedObjectiveCost(*_fixture, *_similarity, agent.mapping())));
    }

    AlignmentFixture* _fixture = nullptr;
    const SimilarityMap* _similarity = nullptr;
};

TEST_P(ObjectivePathsTest, EveryPathKeepsTheCostAndThePairing) {
    srand(17);  // the operators also draw from the C library's generator
    unsigned exchangedChildren = 0, unchangedChildren = 0;
    forEachTrialUnder(GetParam(), [&](const Trial& trial, const ObjectiveCase&, AlignmentFixture& fixture,
                                      const SimilarityMap& similarity) {
        _fixture = &fixture;
        _similarity = &similarity;
        const DataHolder& data = fixture.data;
        const unsigned first = data.firstNotPrematched();
        const unsigned free = freePositions(data);
        if (free < 4)
            return;
        std::mt19937 draw(trial.seed * 104729);
        MTRand rng(trial.seed);
        Agent agent(data, data.varMapping());
        // A whole new mapping, as the scouts and the annealer's start give.
        agent.setMapping(shuffled(data, draw));
        expectConsistent(agent, "new mapping");
        for (unsigned step = 0; step < 30; ++step) {
            const unsigned i = first + draw() % free, j = first + draw() % free;
            agent._swapMappingPos(i, j);
            expectConsistent(agent, "swap");
        }
        std::vector<uint32_t> group(free);
        std::iota(group.begin(), group.end(), first);
        std::shuffle(group.begin(), group.end(), draw);
        agent.beginGroupedSwaps(group.data(), 4);
        for (unsigned step = 0; step < 6; ++step)
            agent._swapMappingPos(group[draw() % 4], group[draw() % 4]);
        agent.endGroupedSwaps();
        expectConsistent(agent, "grouped swaps");
        Agent child(data, data.varMapping());
        child.copyFrom(agent);
        expectConsistent(child, "copy");
        child._swapMappingPos(first + draw() % free, first + draw() % free);
        expectConsistent(child, "swap of a copy");
        if (free >= 10) {
            Mutators::permuteWorst(child, rng, 10);
            child.makeDirty();
            expectConsistent(child, "worst positions permuted");
        }
        Mutators::greedyMutation(child, rng, 4);
        expectConsistent(child, "greedy trials");
        Mutators::conservativeMoves(child, rng);
        child.makeDirty();
        expectConsistent(child, "conservative moves");
        const std::vector<uint32_t> beforeExchanges = child.mapping().ids;
        Mutators::randomExchanges(child, rng);
        expectConsistent(child, "random exchanges");
        if (child.objective().keepsG1Paired()) {
            ++exchangedChildren;
            unchangedChildren += beforeExchanges == child.mapping().ids;
        }
        ScoutInit::greedyPlacement(child, rng);
        expectConsistent(child, "greedy scout");
    });
    // Under ec and s3 most pairs of positions cannot be exchanged: a child the
    // exchanges leave as it was is a wasted evaluation. Only where a single
    // pair could be exchanged do the two exchanges undo each other.
    EXPECT_LE(unchangedChildren * 8, exchangedChildren) << unchangedChildren << " of " << exchangedChildren;
}

INSTANTIATE_TEST_SUITE_P(Objectives, ObjectivePathsTest, testing::ValuesIn(objectiveCases()),
                         [](const testing::TestParamInfo<ObjectiveCase>& info) {
                             return objectiveCaseName(info.param);
                         });

}  // namespace
