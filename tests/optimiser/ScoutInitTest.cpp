#include "optimiser/ScoutInit.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "optimiser/AgentMgr.h"
#include "optimiser/Mutators.h"
#include "agent/Agent.h"
#include "support/PreparedNetworks.h"
#include "support/TestAccess.h"
#include "threads/MTRand.h"

namespace {

// A network of random links drawn with a fixed generator; degrees spread so
// that the node-distance values both tie and differ.
std::string randomSif(const std::string& prefix, unsigned nodes, unsigned links, unsigned seed) {
    std::mt19937 rng(seed);
    std::set<std::pair<unsigned, unsigned>> drawn;
    std::string sif;
    while (drawn.size() < links) {
        unsigned a = rng() % nodes, b = rng() % (1 + rng() % nodes);
        if (a == b || !drawn.insert({std::min(a, b), std::max(a, b)}).second)
            continue;
        sif += prefix + std::to_string(a) + " pp " + prefix + std::to_string(b) + "\n";
    }
    return sif;
}

struct PairCase {
    const char* name;
    std::string variable, reference;
    bool prematch;
};

// Larger than a candidate list in both directions, so that lists run out
// and the searches fall back to scans; and small ones whose lists are whole.
std::vector<PairCase> generatedPairs() {
    return {
        {"more variable nodes", randomSif("a", 90, 200, 1), randomSif("b", 50, 120, 2), false},
        {"more reference nodes", randomSif("a", 50, 120, 3), randomSif("b", 90, 200, 4), false},
        {"equal sizes", randomSif("a", 70, 160, 5), randomSif("b", 70, 150, 6), false},
        {"shared names prematched", randomSif("p", 60, 150, 7), randomSif("p", 45, 100, 8), true},
        {"rings", ringSif("a", 10, 3), ringSif("b", 6, 2), false},
    };
}

TEST(ScoutInitTest, GreedyPlacementMatchesThePlainScan) {
    for (const PairCase& c : generatedPairs()) {
        SCOPED_TRACE(c.name);
        PreparedNetworks nets(c.variable, c.reference, [&](UserSettings& s) { s.matchSameNames = c.prematch; });
        ASSERT_TRUE(nets.ok);
        if (c.prematch) {
            ASSERT_GT(nets.data.firstNotPrematched(), 0u);
        }
        AgentMgr mgr(nets.data);
        Agent* fast = mgr.newAgent();
        Agent* plain = mgr.newAgent();
        TestAccess::agents(mgr) = {fast, plain};
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(seed);
            MTRand fastRng(seed), plainRng(seed);
            ScoutInit::greedyPlacement(*fast, fastRng);
            ScoutInit::plainGreedyPlacement(*plain, plainRng);
            ASSERT_EQ(plain->mapping().ids, fast->mapping().ids);
            EXPECT_EQ(plain->indexv(), fast->indexv());
            EXPECT_FALSE(fast->mapping().hashValid);
            EXPECT_TRUE(fast->finalScoreStale());
            EXPECT_TRUE(fast->sanityCheck());
        }
    }
}

// The conservative move's slot search through the candidate lists against
// the plain scan, for every node, every position it may stand at, and every
// bound up to the whole reference side.
TEST(ScoutInitTest, CandidateSearchMatchesThePlainScan) {
    for (const PairCase& c : generatedPairs()) {
        SCOPED_TRACE(c.name);
        PreparedNetworks nets(c.variable, c.reference, [&](UserSettings& s) { s.matchSameNames = c.prematch; });
        ASSERT_TRUE(nets.ok);
        const DataHolder& data = nets.data;
        const uint32_t positions = nets.positions();
        const uint32_t referenceSlots = data.maxNodeId(1);
        const uint32_t none = positions + 7;
        for (uint32_t varId = 1; varId <= data.maxNodeId(0); ++varId) {
            for (uint32_t limit : {referenceSlots - 1, referenceSlots, referenceSlots / 2}) {
                for (uint32_t skip = data.firstNotPrematched(); skip < positions; ++skip) {
                    SCOPED_TRACE(testing::Message() << "var " << varId << " limit " << limit << " skip " << skip);
                    ASSERT_EQ(Mutators::scanBestSlot(data, data.refMapping(), varId, data.firstNotPrematched(), limit,
                                                     skip, none),
                              Mutators::bestFreeSlotBelow(data, data.refMapping(), varId, limit, skip, none));
                }
            }
        }
    }
}

}  // namespace
