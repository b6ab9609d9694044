// The status lines' pair-score mean, recomputed only where a mapping differs
// from one seen before, against the plain computation of a fresh agent.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "AlignmentFixture.h"
#include "RandomAlignment.h"
#include "precalc/DataHolder.h"
#include "agent/Agent.h"
#include "agent/PairSumReuse.h"

namespace {

uint64_t bitsOf(double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Children a few swaps from agents seen before, now and then an unrelated
// one, as the best agents of the rounds follow each other.
TEST(PairSumReuseTest, MeanEqualsAFreshAgentsToTheLastBit) {
    for (const Trial& trial : trials()) {
        SCOPED_TRACE(testing::Message() << "seed " << trial.seed);
        AlignmentFixture fixture;
        EdgeSet edges[2];
        ASSERT_TRUE(loadTrial(trial, fixture, edges, false));
        const DataHolder& data = fixture.data;
        const unsigned free = data.varMapping().size() - data.firstNotPrematched();
        std::mt19937 rng(trial.seed * 7919);
        PairSumReuse reuse;
        std::vector<std::unique_ptr<Agent>> seen;
        for (unsigned step = 0; step < 80; ++step) {
            auto agent = std::make_unique<Agent>(data, data.varMapping());
            if (seen.empty() || rng() % 8 == 0) {
                agent->setMapping(shuffled(data, rng));
            } else {
                agent->copyFrom(*seen[rng() % seen.size()]);
                for (unsigned swaps = rng() % 5; swaps > 0; --swaps)
                    agent->_swapMappingPos(data.firstNotPrematched() + rng() % free,
                                           data.firstNotPrematched() + rng() % free);
            }
            Agent fresh(data, agent->mapping());
            const double expected = fresh.getPairSumScore();
            ASSERT_EQ(bitsOf(expected), bitsOf(reuse.meanPairScore(*agent))) << "step " << step;
            ASSERT_FALSE(agent->pairSumStale());
            ASSERT_EQ(bitsOf(expected), bitsOf(agent->getPairSumScore())) << "step " << step;
            seen.push_back(std::move(agent));
            if (seen.size() > 12)
                seen.erase(seen.begin());
        }
    }
}

}  // namespace
