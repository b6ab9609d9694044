// The annealer's schedule and rounds under --maxsecs, on a clock the test moves.
#include <gtest/gtest.h>

#include "optimiser/AgentMgr.h"
#include "optimiser/AnnealSolver.h"
#include "support/PreparedNetworks.h"

namespace {

double fakeNow = 0.0;
double fakeClock() { return fakeNow; }

}  // namespace

// Reading and preparation took 8 of the 10 seconds: the schedule is planned
// from the 2 that remain, and no round outlasts the time left, the first
// (before the rate is known) included.
TEST(AnnealSolverTest, UnderATimeLimitScheduleAndRoundsFitTheTimeLeft) {
    PreparedNetworks nets(ringSif("a", 8, 2), ringSif("b", 9, 2));
    ASSERT_TRUE(nets.ok);
    tolvar::RunOptions options;
    options.maxSecs = 10;
    options.seedGiven = true;
    options.seed = 1;
    fakeNow = 0.0;
    options.runClock.restart(fakeClock);
    fakeNow = 8.0;
    AgentMgr agents(nets.data);
    AnnealSolver solver(nets.data, options, nullptr);
    solver.Link(agents);
    testing::internal::CaptureStdout();
    solver.Init();

    struct Step {
        double startsAt;
        double endsAt;
        uint64_t roundMoves;
        uint64_t budget;  // after the round
    };
    const uint64_t round = AnnealSolver::kRoundMoves;
    const uint64_t shortest = AnnealSolver::kMinRoundMoves;
    // The shortest round is a 128th of a full one: at a full round a second
    // it takes 1/128 s.
    const double shortRound = double(shortest) / double(round);
    const Step steps[] = {
        // No rate yet: a short round measures it; then a round a second, 2 s left.
        {8.0, 8.0 + shortRound, shortest, 2 * round},
        // Just under 1 s left: just under a round; then none left.
        {9.0 + shortRound, 10.0, round - shortest, round},
        // Past the limit: the shortest round.
        {10.5, 11.0, shortest, round + shortest},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.startsAt);
        fakeNow = step.startsAt;
        ASSERT_TRUE(solver.startRound());
        EXPECT_EQ(solver.roundMoves(), step.roundMoves);
        fakeNow = step.endsAt;
        solver.finishRound();
        EXPECT_EQ(solver.annealer().budget(), step.budget);
    }
    testing::internal::GetCapturedStdout();
    solver.Unlink();
}
