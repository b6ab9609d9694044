// Every move's change against a full rescore of the moved mapping, over many
// random moves on small random networks. Fixed seeds: every run sees the same
// cases.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "localsearch/MoveScorer.h"
#include "shared/Agent.h"
#include "shared/RandomAlignment.h"

namespace {

testing::AssertionResult closeTo(double value, double expected) {
    if (std::fabs(value - expected) <= 1e-9 * std::fmax(std::fabs(expected), 1e-3))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << value << " vs " << expected;
}

// Default settings take the undirected shortcut on undirected trials; every
// term active (pair scores reading the GED) takes the general path.
TEST(MoveScorerTest, MoveChangesEqualFullRescores) {
    for (bool everyTerm : {false, true}) {
        for (const Trial& trial : trials()) {
            SCOPED_TRACE(testing::Message() << "seed " << trial.seed << (everyTerm ? ", every term" : ", GED only"));
            AlignmentFixture fixture;
            EdgeSet edges[2];
            ASSERT_TRUE(loadTrial(trial, fixture, edges, everyTerm));
            const DataHolder& data = fixture.data;
            const unsigned first = data.firstNotPrematched;
            const unsigned free = data.varMapping.size() - first;
            if (free < 2)
                continue;
            std::mt19937 rng(trial.seed * 7877);
            MoveScorer scorer(data);
            scorer.load(shuffled(data, rng));
            for (unsigned step = 0; step < 150; ++step) {
                const unsigned i = first + rng() % free;
                const unsigned j = first + (i - first + 1 + rng() % (free - 1)) % free;
                const NodeMapping before = scorer.mapping();
                const double start = scorer.finalScore();
                const double change = scorer.evaluateSwap(i, j);
                ASSERT_EQ(scorer.mapping().ids, before.ids) << "step " << step;

                Agent moved(data, before);
                moved._swapMappingPos(i, j);
                ASSERT_TRUE(closeTo(start + change, moved.getFinalScore())) << "step " << step;
                if (rng() % 2)
                    continue;
                scorer.commit();
                moved._UpdateMappingGED();
                ASSERT_EQ(nonZeroCounts(scorer.tally()), nonZeroCounts(moved.gedInfo())) << "step " << step;
                ASSERT_EQ(scorer.mapping().ids, moved.mapping().ids);
                ASSERT_EQ(scorer.index(), moved.indexv());
                ASSERT_TRUE(closeTo(scorer.finalScore(), moved.getFinalScore())) << "step " << step;
            }
        }
    }
}

// Under every objective and share, both variable groups, with and without
// prematching: the scorer's changes against the definitions of the measures,
// over the moves the objective allows (ec and s3 keep G1 paired).
TEST(MoveScorerTest, ObjectiveChangesEqualTheMeasures) {
    for (const ObjectiveCase& objective : objectiveCases()) {
        for (const Trial& trial : trials()) {
            SCOPED_TRACE(testing::Message() << "seed " << trial.seed << ", objective " << objectiveName(objective.objective)
                                            << ", weight " << objective.seqWeight << (objective.everyTerm ? ", every term" : ""));
            AlignmentFixture fixture;
            EdgeSet edges[2];
            SimilarityMap similarity;
            ASSERT_TRUE(loadObjectiveTrial(trial, objective, fixture, edges, similarity));
            const DataHolder& data = fixture.data;
            const unsigned first = data.firstNotPrematched;
            const unsigned free = data.varMapping.size() - first;
            if (free < 2)
                continue;
            std::mt19937 rng(trial.seed * 7919);
            MoveScorer scorer(data);
            NodeMapping start = shuffled(data, rng);
            const Objective& rules = scorer.objective();
            Objective(data).pairing().pairAll(start, first);
            scorer.load(start);
            ASSERT_TRUE(closeTo(scorer.finalScore(), expectedObjectiveCost(fixture, similarity, start)));
            for (unsigned step = 0; step < 100; ++step) {
                const unsigned i = first + rng() % free;
                const unsigned j = first + (i - first + 1 + rng() % (free - 1)) % free;
                if (rules.keepsG1Paired() && !rules.pairing().allows(scorer.mapping(), i, j))
                    continue;
                const NodeMapping before = scorer.mapping();
                const double change = scorer.evaluateSwap(i, j) + scorer.finalScore();
                NodeMapping after = before;
                after.swapPositions(i, j);
                ASSERT_TRUE(everyG1ProteinPaired(fixture, after) || !rules.keepsG1Paired()) << "step " << step;
                ASSERT_TRUE(closeTo(change, expectedObjectiveCost(fixture, similarity, after))) << "step " << step;
                if (rng() % 2)
                    continue;
                scorer.commit();
                ASSERT_TRUE(closeTo(scorer.finalScore(), expectedObjectiveCost(fixture, similarity, after)))
                    << "step " << step;
            }
        }
    }
}

}  // namespace
