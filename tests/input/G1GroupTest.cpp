/*
 * Checks the choice between two networks by size: the one with fewer proteins wins, then the one
 * with fewer links, and a tie in both gives group 0.
 */
#include "input/G1Group.h"

#include <gtest/gtest.h>

namespace {

using tolvar::g1Group;
using tolvar::NetworkSize;

TEST(G1Group, FewerProteinsThenFewerLinksThenGroup0) {
    const struct {
        const char* name;
        NetworkSize group0, group1;
        unsigned g1;
    } cases[] = {
        {"fewer proteins in group 1", {10, 5}, {9, 50}, 1},
        {"fewer proteins in group 0, though more links", {9, 50}, {10, 5}, 0},
        {"equal proteins, fewer links in group 1", {10, 6}, {10, 5}, 1},
        {"equal proteins, fewer links in group 0", {10, 5}, {10, 6}, 0},
        {"equal in both", {10, 5}, {10, 5}, 0},
        {"empty networks", {0, 0}, {0, 0}, 0},
    };
    // Links count only on equal proteins: {10, 5} against {9, 50} gives 1 despite the 50 links.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g1Group(c.group0, c.group1), c.g1);
    }
}

}  // namespace
