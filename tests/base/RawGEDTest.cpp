#include "base/RawGED.h"

#include <gtest/gtest.h>

// Each fate must pick exactly its own edge-state codes: fill one code at a
// time with a distinct count and check which fate sees it.
TEST(RawGED, EveryCodeBelongsToExactlyOneFate) {
    struct Row {
        unsigned code;
        EdgeFate fate;
    };
    const Row rows[] = {
        {1, EdgeFate::Removed},           {2, EdgeFate::Removed},           {3, EdgeFate::Removed},
        {4, EdgeFate::Added},             {8, EdgeFate::Added},             {12, EdgeFate::Added},
        {5, EdgeFate::FullyAligned},      {10, EdgeFate::FullyAligned},     {15, EdgeFate::FullyAligned},
        {6, EdgeFate::Flipped},           {9, EdgeFate::Flipped},           {7, EdgeFate::PartiallyAligned},
        {11, EdgeFate::PartiallyAligned}, {13, EdgeFate::PartiallyAligned}, {14, EdgeFate::PartiallyAligned},
    };
    const EdgeFate fates[] = {EdgeFate::FullyAligned, EdgeFate::PartiallyAligned, EdgeFate::Added,
                              EdgeFate::Removed, EdgeFate::Flipped};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        GEDInfo info;
        info.counts[row.code] = 7;
        for (EdgeFate fate : fates) EXPECT_EQ(countEdges(info, fate), fate == row.fate ? 7u : 0u);
    }
}

TEST(RawGED, NodeTalliesAndCodeZeroCountNowhere) {
    GEDInfo info;
    info.counts[0] = 5;
    info.counts[16] = 3;
    info.counts[17] = 4;
    EXPECT_EQ(RawGED(info), 0u);
    EXPECT_EQ(RawGEDPartial(info), 0u);
}

// The figures halve the sum, not each part: 1 + 1 removed/added edges give 1.
TEST(RawGED, HalvesTheSumOfItsCounters) {
    GEDInfo info;
    info.counts[3] = 1;
    info.counts[12] = 1;
    info.counts[6] = 3;
    info.counts[13] = 2;
    EXPECT_EQ(RawGED(info), 1u);
    EXPECT_EQ(RawGEDPartial(info), 2u);
}
