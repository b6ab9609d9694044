// The candidate partners of each variable node: the nearest reference nodes by
// the graphlet table, nearest first, equal distances by id, at most as many as
// the reference network has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "localsearch/PartnerCandidates.h"
#include "agent/AlignmentFixture.h"

namespace {

// Degrees 1 to 4 and several nodes of each, so the table has ties.
const char* kStarAndPath = "S0 u S1\nS0 u S2\nS0 u S3\nS0 u S4\nS1 u S5\nS5 u S6\nS6 u S7\n";
const char* kTwoStars = "H0 u H1\nH0 u H2\nH0 u H3\nH4 u H5\nH4 u H6\nH3 u H6\nH7 u H8\n";

TEST(PartnerCandidatesTest, NearestReferenceNodesFirstTiesById) {
    AlignmentFixture fixture;
    ASSERT_TRUE(fixture.load(kStarAndPath, kTwoStars));
    const DataHolder& data = fixture.data;
    const uint32_t varCount = data.maxNodeId(fixture.varGroup()), refCount = data.maxNodeId(fixture.refGroup());
    for (unsigned count : {1u, 4u, refCount + 5}) {
        SCOPED_TRACE(count);
        PartnerCandidates candidates;
        candidates.build(data, count);
        ASSERT_EQ(candidates.count(), std::min(count, refCount));
        for (uint32_t a = 1; a <= varCount; ++a) {
            const uint32_t* ids = candidates.of(a);
            std::vector<bool> listed(refCount + 1, false);
            for (unsigned k = 0; k < candidates.count(); ++k) {
                ASSERT_TRUE(ids[k] >= 1 && ids[k] <= refCount && !listed[ids[k]]) << "node " << a;
                listed[ids[k]] = true;
                if (k == 0)
                    continue;
                const double before = data.pairScores().graphlet(a, ids[k - 1]);
                const double here = data.pairScores().graphlet(a, ids[k]);
                EXPECT_TRUE(before < here || (before == here && ids[k - 1] < ids[k])) << "node " << a;
            }
            const uint32_t last = ids[candidates.count() - 1];
            for (uint32_t z = 1; z <= refCount; ++z) {
                if (listed[z])
                    continue;
                const double lastDistance = data.pairScores().graphlet(a, last);
                const double distance = data.pairScores().graphlet(a, z);
                EXPECT_TRUE(distance > lastDistance || (distance == lastDistance && z > last))
                    << "node " << a << " leaves out " << z;
            }
        }
    }
}

}  // namespace
