#include "optimiser/ScoutInit.h"

#include <gtest/gtest.h>

#include "PreparedNetworks.h"
#include "optimiser/AgentMgr.h"
#include "optimiser/Mutators.h"
#include "shared/Agent.h"
#include "threads/MTRand.h"

namespace {

// The heuristic scout step by step through the agent's own swaps, every
// fix-up exchange included.
void plainGreedyPlacement(Agent& agent, MTRand& rng) {
    const uint32_t n = uint32_t(agent._mapping.size());
    const uint32_t first = agent._holder->firstNotPrematched;
    const NodeMapping& map = agent._mapping;
    const NodeMapping& ref = agent._refMapping;
    if (n > first)
        for (uint32_t i = first; i < n; ++i)
            agent._swapMappingPos(i, first + rng.drawUpTo(n - first - 1));
    for (uint32_t j = first; j < n; ++j) {
        if (map.node[j] && !ref.node[j]) {
            for (uint32_t k = j; k < n; ++k)
                if (!map.node[k] && ref.node[k])
                    agent._swapMappingPos(j, k);
        } else if (!map.node[j] && ref.node[j]) {
            for (uint32_t k = j; k < n; ++k)
                if (map.node[k] && !ref.node[k])
                    agent._swapMappingPos(j, k);
        }
    }
    for (uint32_t i = first; i < n; ++i) {
        if (!map.ids[i])
            continue;
        uint32_t best = i;
        double e = 1.0;
        for (uint32_t j = i; j < n; ++j) {
            if (ref.node[j] && e >= Mutators::pairValue(*agent._holder, j + 1, map.ids[i])) {
                e = Mutators::pairValue(*agent._holder, j + 1, map.ids[i]);
                best = j;
            }
        }
        agent._swapMappingPos(i, best);
    }
    agent.makeDirty();
}

TEST(ScoutInitTest, GreedyPlacementMatchesThePlainSteps) {
    struct Case {
        const char* name;
        std::string variable, reference;
    };
    const Case cases[] = {
        {"more variable nodes", ringSif("a", 10, 3), ringSif("b", 6, 2)},
        {"more reference nodes", ringSif("a", 6, 2), ringSif("b", 10, 3)},
        {"prematched names", ringSif("p", 8, 3), ringSif("p", 5, 0) + ringSif("q", 6, 2) + "p0 pp q0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreparedNetworks nets(c.variable, c.reference);
        ASSERT_TRUE(nets.ok);
        AgentMgr mgr(nets.data);
        Agent* fast = mgr.newAgent();
        Agent* plain = mgr.newAgent();
        mgr._agents = {fast, plain};
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(seed);
            MTRand fastRng(seed), plainRng(seed);
            ScoutInit::greedyPlacement(*fast, fastRng);
            plainGreedyPlacement(*plain, plainRng);
            EXPECT_EQ(plain->_mapping.ids, fast->_mapping.ids);
            EXPECT_EQ(plain->_indexv, fast->_indexv);
            EXPECT_FALSE(fast->_mapping.hashValid);
            EXPECT_TRUE(fast->_finalDirty);
            EXPECT_TRUE(fast->sanityCheck());
        }
    }
}

}  // namespace
