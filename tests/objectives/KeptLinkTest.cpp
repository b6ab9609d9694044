// One table of kept links held against both counts that use them: the
// objectives' count from an agent's edit tallies and the measures' count from
// the pairs (EC times the links of G1). An agent keeps every protein of G1
// paired under the ec objective, so a G1 protein left alone is the measures'
// case only, tested with them.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "agent/AlignmentFixture.h"
#include "agent/Agent.h"
#include "input/ProteinHolder.h"
#include "measures/AlignmentMeasures.h"
#include "settings/ObjectiveID.h"

namespace {

using NamePairs = std::vector<std::pair<std::string, std::string>>;

// "a1 b1 a2 b2" -> {(a1, b1), (a2, b2)}
NamePairs namePairs(const std::string& text) {
    NamePairs pairs;
    std::istringstream words(text);
    for (std::string a, b; words >> a >> b;) pairs.emplace_back(a, b);
    return pairs;
}

uint32_t idOf(const AlignmentFixture& fixture, unsigned group, const std::string& name) {
    return fixture.proteins.nodesByName[group].at(name)->id;
}

// The listed pairs side by side; the other variable proteins fill the
// positions whose reference side is empty.
NodeMapping mappingOfPairs(const AlignmentFixture& fixture, const NamePairs& pairs) {
    const unsigned var = fixture.varGroup();
    const NodeMapping& ref = fixture.data.refMapping();
    std::vector<uint32_t> partnerOfRef(fixture.proteins.nodesById[1 - var].size() + 1, 0);
    std::vector<bool> placed(fixture.proteins.nodesById[var].size() + 1, false);
    for (const auto& pair : pairs) {
        const uint32_t id0 = idOf(fixture, 0, pair.first), id1 = idOf(fixture, 1, pair.second);
        partnerOfRef[var == 0 ? id1 : id0] = var == 0 ? id0 : id1;
    }
    NodeMapping mapping;
    mapping.ids.assign(ref.size(), 0);
    for (size_t p = 0; p < ref.size(); ++p)
        if (ref.ids[p] != 0 && partnerOfRef[ref.ids[p]] != 0) {
            mapping.ids[p] = partnerOfRef[ref.ids[p]];
            placed[mapping.ids[p]] = true;
        }
    size_t free = 0;
    for (uint32_t id = 1; id < placed.size(); ++id) {
        if (placed[id]) continue;
        while (ref.ids[free] != 0 || mapping.ids[free] != 0) ++free;
        mapping.ids[free] = id;
    }
    return mapping;
}

IdPairing pairingOf(const AlignmentFixture& fixture, const NamePairs& pairs) {
    IdPairing pairing(fixture.proteins.nodesById[0].size() + 1, 0);
    for (const auto& pair : pairs) pairing[idOf(fixture, 0, pair.first)] = idOf(fixture, 1, pair.second);
    return pairing;
}

TEST(KeptLink, TheObjectiveAndTheMeasuresKeepTheSameLinks) {
    const struct {
        const char* name;
        const char* sif0;
        const char* sif1;
        const char* pairs;
        unsigned kept;
    } cases[] = {
        {"a link onto a link", "a1 u a2\n", "b1 u b2\nb2 u b3\n", "a1 b1 a2 b2", 1},
        {"directions are ignored", "a1 d a2\na2 d a3\n", "b2 d b1\nb3 d b2\nb3 d b4\n", "a1 b1 a2 b2 a3 b3", 2},
        {"edges both ways are one link", "a1 d a2\na2 d a1\na3 d a2\n", "b1 d b2\nb2 d b3\nb3 d b4\n",
         "a1 b1 a2 b2 a3 b4", 1},
        {"undirected onto directed", "a1 u a2\na2 u a3\n", "b1 d b2\nb3 d b2\nb4 d b3\n", "a1 b1 a2 b2 a3 b3", 2},
        {"partners that are not linked", "a1 u a2\na2 u a3\n", "b1 u b2\nb3 u b4\nb2 u b4\n", "a1 b1 a2 b3 a3 b2", 0},
        {"G1 is group 1 when it has fewer proteins", "a1 u a2\na2 u a3\na3 u a1\n", "b1 u b2\n", "a1 b1 a2 b2", 1},
    };
    for (const auto& c : cases) {
        for (unsigned varGroup = 0; varGroup < 2; ++varGroup) {
            SCOPED_TRACE(std::string(c.name) + ", variable group " + std::to_string(varGroup));
            AlignmentFixture fixture;
            fixture.settings.matchSameNames = 0;
            fixture.settings.varGroup = varGroup;
            fixture.settings.objective = OBJECTIVE_EC;
            ASSERT_TRUE(fixture.load(c.sif0, c.sif1));
            const NamePairs pairs = namePairs(c.pairs);

            Agent agent(fixture.data, fixture.data.varMapping());
            agent.setMapping(mappingOfPairs(fixture, pairs));
            EXPECT_EQ(agent.objectiveCounts().conservedLinks, c.kept);

            const AlignmentMeasures measures(fixture.proteins);
            const unsigned g1 = measures.smallerGroup();
            uint32_t g1Links = 0;
            for (const ProteinNode* node : fixture.proteins.nodesById[g1]) g1Links += uint32_t(node->adjacent.size());
            g1Links /= 2;
            const MeasureValues values = measures.compute(pairingOf(fixture, pairs), nullptr);
            EXPECT_EQ(std::lround(values.ec * g1Links), long(c.kept));
        }
    }
}

}  // namespace
