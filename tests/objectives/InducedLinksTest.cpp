// The change a move makes to S3's induced links, read from the mapping before
// it, equals a recount after it: with G2 either group, and on mappings that
// leave proteins of either group unpaired (not only those of the objectives
// that keep G1 paired). Fixed seeds.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "objectives/InducedLinks.h"
#include "settings/UserSettings.h"
#include "agent/GraphEditDistance.h"
#include "agent/RandomAlignment.h"

TEST(InducedLinksTest, AMoveChangesTheCountAsARecountSays) {
    forEachTrial([](const Trial& trial, AlignmentFixture& fixture, bool everyTerm) {
        const DataHolder& data = fixture.data;
        const unsigned first = data.firstNotPrematched(), free = freePositions(data);
        if (everyTerm || free < 2)
            return;
        std::mt19937 draw(trial.seed * 7727);
        for (bool g2IsVariable : {false, true}) {
            SCOPED_TRACE(g2IsVariable ? "G2 variable" : "G2 reference");
            const InducedLinks induced(data, g2IsVariable);
            NodeMapping mapping = shuffled(data, draw);
            std::vector<unsigned> index(data.maxNodeId(data.settings().varGroup));
            GEDPopulateIndex(mapping, index.data());
            for (unsigned step = 0; step < 60; ++step) {
                const unsigned i = first + draw() % free, j = first + draw() % free;
                const uint32_t before = induced.count(mapping, index.data());
                const int64_t change = induced.changedBy(mapping, i, j) ? induced.change(mapping, index.data(), i, j) : 0;
                mapping.swapPositions(i, j);
                GEDPopulateIndex(mapping, index.data());
                ASSERT_EQ(int64_t(induced.count(mapping, index.data())), int64_t(before) + change)
                    << "positions " << i << " and " << j;
            }
        }
    });
}
