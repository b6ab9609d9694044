// The annealer on small random networks with fixed generators: its mapping
// stays a valid arrangement with the score a fresh agent gives it, a run is
// repeatable, and it finds a perfect alignment where one exists.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "localsearch/Annealer.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"
#include "agent/RandomAlignment.h"
#include "threads/MTRand.h"

namespace {

TEST(AnnealerTest, KeepsAValidMappingWithItsScore) {
    forEachTrial([](const Trial& trial, AlignmentFixture& fixture, bool) {
        std::mt19937 shuffler(trial.seed);
        const Agent start(fixture.data, shuffled(fixture.data, shuffler));
        Annealer annealer(fixture.data);
        MTRand rng(trial.seed);
        annealer.start(start.mapping(), 4000, rng);
        annealer.run(4000, rng);

        const Agent current(fixture.data, annealer.current());
        ASSERT_TRUE(current.sanityCheck());
        EXPECT_NEAR(annealer.currentScore(), current.getFinalScore(), 1e-9);
        const Agent best(fixture.data, annealer.best());
        EXPECT_NEAR(annealer.bestScore(), best.getFinalScore(), 1e-9);
        EXPECT_LE(best.getFinalScore(), start.getFinalScore() + 1e-12);
    });
}

TEST(AnnealerTest, SameStartAndGeneratorMakeTheSameRun) {
    AlignmentFixture fixture;
    EdgeSet edges[2];
    ASSERT_TRUE(loadTrial({43, false, false, 0, true}, fixture, edges, false));
    NodeMapping results[2];
    for (NodeMapping& result : results) {
        Annealer annealer(fixture.data);
        MTRand rng(11);
        annealer.start(fixture.data.varMapping(), 20000, rng);
        annealer.run(20000, rng);
        result = annealer.current();
    }
    EXPECT_EQ(results[0].ids, results[1].ids);
}

// A random network against a renamed copy of itself: an alignment keeping
// every link exists, and the schedule must find it.
TEST(AnnealerTest, AlignsANetworkWithItsCopy) {
    std::mt19937 rng(5);
    std::string sif[2];
    for (unsigned a = 0; a < 30; ++a)
        for (unsigned b = a + 1; b < 30; ++b)
            if (rng() % 100 < 15 || b == a + 1)
                for (unsigned g = 0; g < 2; ++g)
                    sif[g] += "G" + std::to_string(g) + "N" + std::to_string(a) + " u G" + std::to_string(g) + "N" +
                              std::to_string(b) + "\n";
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(sif[0], sif[1]));
    const Agent start(fixture.data, shuffled(fixture.data, rng));
    ASSERT_LT(start.getEdgeCorrectness(), 0.5);
    Annealer annealer(fixture.data);
    MTRand generator(3);
    annealer.start(start.mapping(), 400000, generator);
    annealer.run(400000, generator);
    const Agent best(fixture.data, annealer.best());
    EXPECT_EQ(best.getEdgeCorrectness(), 1.0);
}

// A finished schedule left its mapping in a local optimum, at the end
// temperature: resumed, the annealer starts at the geometric mean of the
// temperatures a fresh start samples on that mapping, and never cooler than
// where the saved schedule had got to.
TEST(AnnealerTest, AResumedScheduleStartsWarmEnoughToLeaveItsOptimum) {
    AlignmentFixture fixture;
    EdgeSet edges[2];
    ASSERT_TRUE(loadTrial({43, false, false, 0, true}, fixture, edges, false));
    Annealer first(fixture.data);
    MTRand rng(11);
    first.start(fixture.data.varMapping(), 20000, rng);
    first.run(20000, rng);
    ASSERT_TRUE(first.budgetSpent());
    const double end = first.endTemperature();
    ASSERT_EQ(first.temperature(), end);

    Annealer fresh(fixture.data);
    MTRand freshRng(5);
    fresh.start(first.current(), 1000, freshRng);
    const double warm = std::sqrt(fresh.startTemperature() * fresh.endTemperature());
    ASSERT_GT(warm, end);

    struct Case {
        double saved;
        double start;
    };
    for (const Case& c : {Case{end, warm}, Case{warm / 2, warm}, Case{4 * warm, 4 * warm}}) {
        SCOPED_TRACE(c.saved);
        Annealer resumed(fixture.data);
        MTRand resumedRng(5);
        resumed.resume(first.current(), 1000, c.saved, end, resumedRng);
        EXPECT_DOUBLE_EQ(resumed.startTemperature(), c.start);
        EXPECT_DOUBLE_EQ(resumed.temperature(), c.start);
        EXPECT_EQ(resumed.endTemperature(), end);
        EXPECT_EQ(resumed.current().ids, first.current().ids);
    }
}

// Under s3 a random start keeps almost no link, and nearly every move changes
// only the links its partners induce in the larger network, by a sliver of a
// kept link's worth: a schedule set by those would start frozen, no kept link
// ever given up. Gaining a link at the start is worth at least 1 / (the links
// of both networks), and the start must accept giving up as much.
TEST(AnnealerTest, UnderS3TheStartTemperatureIsSetByKeptLinks) {
    std::mt19937 rng(9);
    const unsigned core = 40, fringe = 160;
    std::string sif[2];
    unsigned links = 0;
    auto link = [&](unsigned g, unsigned a, unsigned b) {
        sif[g] += "G" + std::to_string(g) + "N" + std::to_string(a) + " u G" + std::to_string(g) + "N" +
                  std::to_string(b) + "\n";
        ++links;
    };
    for (unsigned a = 0; a < core; ++a)
        for (unsigned b = a + 1; b < core; ++b)
            if (rng() % 100 < 12 || b == a + 1)
                for (unsigned g = 0; g < 2; ++g)
                    link(g, a, b);
    for (unsigned a = core; a < core + fringe; ++a)
        link(1, a, rng() % a);
    AlignmentFixture fixture;
    fixture.settings.objective = OBJECTIVE_S3;
    fixture.settings.objectiveGiven = true;
    ASSERT_TRUE(fixture.load(sif[0], sif[1]));
    Annealer annealer(fixture.data);
    MTRand generator(3);
    annealer.start(shuffled(fixture.data, rng), 1000, generator);
    EXPECT_GE(annealer.startTemperature(), 1.0 / links / std::log(1.0 / Annealer::kStartAcceptance));
}

}  // namespace
