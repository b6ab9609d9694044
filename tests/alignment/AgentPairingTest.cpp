// Mappings built from listed pairs, and the pairs read back from an agent.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "alignment/AgentPairing.h"
#include "input/NodePrototype.h"
#include "input/ProteinHolder.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"
#include "support/PreparedNetworks.h"

namespace {

// Group 0: a star around a0 with a1..a3 and a4 on a1; group 1: a star around
// b0 with b1..b3. Prepared without prematching, with either variable group.
class Stars : public PreparedNetworks {
public:
    explicit Stars(unsigned varGroup)
        : PreparedNetworks("a0 u a1\na0 u a2\na0 u a3\na1 u a4\n", "b0 u b1\nb0 u b2\nb0 u b3\n",
                           [varGroup](UserSettings& settings) {
                               settings.matchSameNames = 0;
                               settings.varGroup = varGroup;
                           }) {}

    ListedPair pair(const std::string& name0, const std::string& name1) const {
        return {proteins.nodesByName[0].at(name0)->id, proteins.nodesByName[1].at(name1)->id, 1};
    }

    // "group-0 name>group-1 name" of every pair the agent holds.
    std::map<std::string, std::string> names(const Agent& agent) const {
        std::map<std::string, std::string> result;
        IdPairing pairing = AgentPairing::ofAgent(agent);
        for (uint32_t id0 = 1; id0 < pairing.size(); ++id0)
            if (pairing[id0]) result[proteins.nodesById[0][id0 - 1]->proto->name] =
                                  proteins.nodesById[1][pairing[id0] - 1]->proto->name;
        return result;
    }
};

TEST(AgentPairing, ListedPairsOnlyOrCompletedByTheScoutsRule) {
    for (unsigned varGroup : {0u, 1u}) {
        SCOPED_TRACE(varGroup);
        Stars stars(varGroup);
        ASSERT_TRUE(stars.ok);
        const std::vector<ListedPair> pairs = {stars.pair("a2", "b2"), stars.pair("a4", "b1")};

        Agent listed(stars.data, AgentPairing::mappingOf(stars.data, pairs, false));
        EXPECT_TRUE(listed.sanityCheck());
        EXPECT_EQ(stars.names(listed), (std::map<std::string, std::string>{{"a2", "b2"}, {"a4", "b1"}}));

        // The hub pairs best with the hub; b3 is the only slot left for a leaf.
        Agent completed(stars.data, AgentPairing::mappingOf(stars.data, pairs, true));
        EXPECT_TRUE(completed.sanityCheck());
        std::map<std::string, std::string> held = stars.names(completed);
        EXPECT_EQ(held["a0"], "b0");
        EXPECT_EQ(held["a2"], "b2");
        EXPECT_EQ(held["a4"], "b1");
        EXPECT_EQ(held.size(), 4u);
    }
}

}  // namespace
