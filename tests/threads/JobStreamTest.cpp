#include "threads/JobStream.h"

#include <gtest/gtest.h>

#include <set>

// Neighbouring places of a run, each differing from the first in one value
// (and the phase and round swapped, which a careless packing would merge),
// all get distinct keys; the same place always the same key.
TEST(JobStreamTest, EveryPlaceOfARunHasItsOwnKey) {
    struct Place {
        uint64_t seed;
        uint32_t phase, round, index;
    };
    const Place places[] = {{1, 2, 3, 4}, {2, 2, 3, 4}, {1, 3, 3, 4}, {1, 2, 4, 4}, {1, 2, 3, 5},
                            {1, 3, 2, 4}, {0, 0, 0, 0}, {1, 2, 3, 0}, {1ull << 32, 2, 3, 4}};
    std::set<uint64_t> keys;
    for (const Place& p : places) {
        SCOPED_TRACE(testing::Message() << p.seed << " " << p.phase << " " << p.round << " " << p.index);
        const uint64_t key = jobStreamKey(p.seed, p.phase, p.round, p.index);
        EXPECT_EQ(key, jobStreamKey(p.seed, p.phase, p.round, p.index));
        EXPECT_TRUE(keys.insert(key).second);
    }
}
