#include "threads/MTRand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

TEST(MTRandTest, MatchesReferenceMersenneTwister) {
    for (uint32_t seed : {5489u, 0u, 1u, 4294967295u, 19650218u}) {
        SCOPED_TRACE(seed);
        MTRand ours(seed);
        std::mt19937 reference(seed);
        // Three regenerations of the state.
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.drawWord(), reference()) << "output " << i;
    }
}

TEST(MTRandTest, TenThousandthOutputOfDefaultSeed) {
    MTRand rng(5489);
    uint32_t word = 0;
    for (int i = 0; i < 10000; ++i) word = rng.drawWord();
    EXPECT_EQ(word, 4123659995u);
}

TEST(MTRandTest, DrawUpToMasksAndRejects) {
    struct Case {
        uint32_t bound;
        uint32_t mask;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {5, 7}, {8, 15}, {1000, 1023}, {4294967295u, 4294967295u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bound);
        MTRand ours(42);
        MTRand words(42);
        for (int i = 0; i < 200; ++i) {
            // The result is the first masked word not above the bound.
            uint32_t expected;
            do {
                expected = words.drawWord() & c.mask;
            } while (expected > c.bound);
            ASSERT_EQ(ours.drawUpTo(c.bound), expected);
        }
    }
}

TEST(MTRandTest, DrawUnitCoversTheClosedInterval) {
    MTRand ours(7);
    MTRand words(7);
    for (int i = 0; i < 1000; ++i) {
        double unit = ours.drawUnit();
        ASSERT_DOUBLE_EQ(unit, words.drawWord() / 4294967295.0);
        ASSERT_GE(unit, 0.0);
        ASSERT_LE(unit, 1.0);
    }
}

TEST(MTRandTest, HashMixesBothClocksAndAdvancesItsCounter) {
    // With both readings 0 the seed is the counter itself.
    uint32_t counter = MTRand::hash(0, 0);
    EXPECT_EQ(MTRand::hash(0, 0), counter + 1);
    // Bytes in memory order, each step h * 257 + byte: a lone 1 in the lowest
    // of eight bytes is multiplied by 257 seven times.
    uint32_t lowestByte = 1;
    for (int i = 0; i < 7; ++i) lowestByte *= 257u;
    EXPECT_EQ(MTRand::hash(1, 0), lowestByte + counter + 2);
    EXPECT_EQ(MTRand::hash(0, 1), (counter + 3) ^ lowestByte);
}

namespace {

// Undoes the output tempering, giving back the state word that was drawn.
uint32_t untemper(uint32_t y) {
    y ^= y >> 18;
    y ^= (y << 15) & 0xefc60000u;
    // Each pass fixes 7 (then 11) more bits of the shifted-xor steps.
    uint32_t x = y;
    for (int i = 0; i < 5; ++i) x = y ^ ((x << 7) & 0x9d2c5680u);
    y = x;
    for (int i = 0; i < 3; ++i) x = y ^ (x >> 11);
    return x;
}

std::vector<uint32_t> draw(MTRand& rng, size_t count) {
    std::vector<uint32_t> words(count);
    for (uint32_t& word : words) word = rng.drawWord();
    return words;
}

}  // namespace

// A reseeded generator hands out its filled state first and then runs the
// Mersenne Twister recurrence over it: x[k + 624] follows from x[k], x[k + 1]
// and x[k + 397] across every fill chunk and regeneration.
TEST(MTRandTest, ReseededStateFollowsTheRecurrence) {
    MTRand rng(1);
    rng.reseed(12345);
    std::vector<uint32_t> state = draw(rng, 3 * 624);
    for (uint32_t& word : state) word = untemper(word);
    for (size_t k = 0; k + 624 < state.size(); ++k) {
        const uint32_t y = (state[k] & 0x80000000u) | (state[k + 1] & 0x7fffffffu);
        ASSERT_EQ(state[k + 624], state[k + 397] ^ (y >> 1) ^ ((y & 1u) ? 0x9908b0dfu : 0u)) << "word " << k;
    }
}

TEST(MTRandTest, ReseedGivesTheKeysStreamWhateverCameBefore) {
    MTRand fresh(7);
    fresh.reseed(99);
    const std::vector<uint32_t> expected = draw(fresh, 700);
    for (size_t used : {0u, 5u, 624u, 1000u}) {
        SCOPED_TRACE(used);
        MTRand rng(3);
        draw(rng, used);
        rng.reseed(99);
        EXPECT_EQ(expected, draw(rng, 700));
    }
    MTRand other(7);
    other.reseed(100);
    EXPECT_NE(expected, draw(other, 700));
}

TEST(MTRandTest, UnitThresholdIsTheLastWordThatDrawUnitKeepsWithinTheLimit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(-1, MTRand::unitThreshold(nan));
    EXPECT_EQ(-1, MTRand::unitThreshold(-1e-300));
    EXPECT_EQ(0, MTRand::unitThreshold(-0.0));  // -0.0 >= 0.0
    EXPECT_EQ(0, MTRand::unitThreshold(std::nextafter(MTRand::unitOf(1), 0.0)));
    EXPECT_EQ(1, MTRand::unitThreshold(MTRand::unitOf(1)));
    for (double all : {1.0, 2.0, inf}) EXPECT_EQ(4294967295, MTRand::unitThreshold(all));
    std::mt19937_64 limits(3);
    for (int i = 0; i < 2000; ++i) {
        // Shares as a pick sees them: mostly far below 1.
        const double limit = std::ldexp(double(limits() >> 11) / 9007199254740992.0, -int(limits() % 12));
        const int64_t word = MTRand::unitThreshold(limit);
        ASSERT_GE(word, 0);
        ASSERT_GE(limit, MTRand::unitOf(uint32_t(word))) << limit;
        if (word < 4294967295) {
            ASSERT_FALSE(limit >= MTRand::unitOf(uint32_t(word + 1))) << limit;
        }
    }
}

// The pick loop's reference: drawUpTo, then a word compared with the limit.
TEST(MTRandTest, DrawUntilWithinUsesTheWordsOfOneCallAtATime) {
    std::mt19937 setup(11);
    for (uint32_t n : {0u, 1u, 4u, 6u, 499u}) {
        for (bool reseeded : {false, true}) {
            SCOPED_TRACE(testing::Message() << "n " << n << (reseeded ? ", reseeded" : ""));
            std::vector<int64_t> limits(n + 1);
            // A few agents never pass, one nearly always does; with n 1 none can.
            for (int64_t& limit : limits) limit = setup() % 4 == 0 ? -1 : int64_t(setup() % 40000000);
            limits[n / 2] = setup() % 2 ? 4294967295 : limits[n / 2];
            if (n == 1) limits.assign(2, -1);
            // Any bound at or above the highest limit, none when all fail.
            const int64_t highest = *std::max_element(limits.begin(), limits.end()) + int64_t(setup() % 2);
            MTRand ours(21), reference(21);
            if (reseeded) {
                ours.reseed(77);
                reference.reseed(77);
            }
            for (int call = 0; call < 3000; ++call) {
                const uint64_t budget = 1 + setup() % (call % 3 == 0 ? 3 : 400);
                uint64_t expectedLeft = budget;
                uint32_t expectedIndex;
                bool expectedFound;
                do {
                    expectedIndex = reference.drawUpTo(n);
                    expectedFound = int64_t(reference.drawWord()) <= limits[expectedIndex];
                } while (!expectedFound && --expectedLeft != 0);
                uint64_t left = budget;
                uint32_t index = n + 1;
                const bool found = ours.drawUntilWithin(n, limits.data(), highest, left, index);
                ASSERT_EQ(expectedFound, found) << "call " << call;
                ASSERT_EQ(expectedLeft, left) << "call " << call;
                if (found) {
                    ASSERT_EQ(expectedIndex, index) << "call " << call;
                }
                ASSERT_EQ(reference.drawWord(), ours.drawWord()) << "call " << call;
            }
        }
    }
}

// The marks of one refill are kept across calls: a call with other bounds
// must not read those of the last.
TEST(MTRandTest, DrawUntilWithinChangingItsBoundsBetweenCalls) {
    std::mt19937 setup(5);
    std::vector<int64_t> limits(500);
    for (int64_t& limit : limits) limit = int64_t(setup() % 30000000);
    const int64_t highest = *std::max_element(limits.begin(), limits.end());
    MTRand ours(8), reference(8);
    for (int call = 0; call < 4000; ++call) {
        const uint32_t n = call % 3 == 0 ? 6 : 499;
        const int64_t bound = call % 5 == 0 ? 4294967295 : highest;
        uint64_t expectedLeft = 1 + setup() % 300, left = expectedLeft;
        uint32_t expectedIndex, index = 0;
        bool expectedFound;
        do {
            expectedIndex = reference.drawUpTo(n);
            expectedFound = int64_t(reference.drawWord()) <= limits[expectedIndex];
        } while (!expectedFound && --expectedLeft != 0);
        ASSERT_EQ(expectedFound, ours.drawUntilWithin(n, limits.data(), bound, left, index)) << "call " << call;
        ASSERT_EQ(expectedLeft, left) << "call " << call;
        if (expectedFound) {
            ASSERT_EQ(expectedIndex, index) << "call " << call;
        }
    }
    EXPECT_EQ(reference.drawWord(), ours.drawWord());
}
