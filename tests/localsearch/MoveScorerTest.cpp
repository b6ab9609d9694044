// Every move's change against a full rescore of the moved mapping, over many
// random moves on small random networks. Fixed seeds: every run sees the same
// cases.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "localsearch/MoveScorer.h"
#include "agent/Agent.h"
#include "agent/RandomAlignment.h"

namespace {

// Default settings take the undirected shortcut on undirected trials; every
// term active (pair scores reading the GED) takes the general path.
TEST(MoveScorerTest, MoveChangesEqualFullRescores) {
    forEachTrial([](const Trial& trial, AlignmentFixture& fixture, bool) {
        const DataHolder& data = fixture.data;
        if (freePositions(data) < 2)
            return;
        std::mt19937 rng(trial.seed * 7877);
        MoveScorer scorer(data);
        scorer.load(shuffled(data, rng));
        NodeMapping before;
        std::unique_ptr<Agent> moved;
        auto evaluate = [&](unsigned i, unsigned j, unsigned step) {
            before = scorer.mapping();
            const double start = scorer.finalScore();
            const double change = scorer.evaluateSwap(i, j);
            EXPECT_EQ(scorer.mapping().ids, before.ids) << "step " << step;
            moved = std::make_unique<Agent>(data, before);
            moved->_swapMappingPos(i, j);
            EXPECT_TRUE(closeTo(start + change, moved->getFinalScore())) << "step " << step;
            return true;
        };
        auto commit = [&](unsigned step) {
            scorer.commit();
            moved->_UpdateMappingGED();
            EXPECT_EQ(nonZeroCounts(scorer.tally()), nonZeroCounts(moved->gedInfo())) << "step " << step;
            EXPECT_EQ(scorer.mapping().ids, moved->mapping().ids);
            EXPECT_EQ(scorer.index(), moved->indexv());
            EXPECT_TRUE(closeTo(scorer.finalScore(), moved->getFinalScore())) << "step " << step;
        };
        randomSwaps(data, rng, 150, evaluate, commit);
    });
}

// Under every objective and share, both variable groups, with and without
// prematching: the scorer's changes against the definitions of the measures,
// over the moves the objective allows (ec and s3 keep G1 paired).
TEST(MoveScorerTest, ObjectiveChangesEqualTheMeasures) {
    forEachObjectiveTrial([](const Trial& trial, const ObjectiveCase&, AlignmentFixture& fixture,
                             const SimilarityMap& similarity) {
        const DataHolder& data = fixture.data;
        const unsigned first = data.firstNotPrematched();
        if (freePositions(data) < 2)
            return;
        std::mt19937 rng(trial.seed * 7919);
        MoveScorer scorer(data);
        NodeMapping start = shuffled(data, rng);
        const Objective& rules = scorer.objective();
        Objective(data).pairing().pairAll(start, first);
        scorer.load(start);
        ASSERT_TRUE(closeTo(scorer.finalScore(), expectedObjectiveCost(fixture, similarity, start)));
        NodeMapping after;
        auto evaluate = [&](unsigned i, unsigned j, unsigned step) {
            if (rules.keepsG1Paired() && !rules.pairing().allows(scorer.mapping(), i, j))
                return false;
            after = scorer.mapping();
            after.swapPositions(i, j);
            const double change = scorer.evaluateSwap(i, j) + scorer.finalScore();
            EXPECT_TRUE(everyG1ProteinPaired(fixture, after) || !rules.keepsG1Paired()) << "step " << step;
            EXPECT_TRUE(closeTo(change, expectedObjectiveCost(fixture, similarity, after))) << "step " << step;
            return true;
        };
        auto commit = [&](unsigned step) {
            scorer.commit();
            EXPECT_TRUE(closeTo(scorer.finalScore(), expectedObjectiveCost(fixture, similarity, after)))
                << "step " << step;
        };
        randomSwaps(data, rng, 100, evaluate, commit);
    });
}

}  // namespace
