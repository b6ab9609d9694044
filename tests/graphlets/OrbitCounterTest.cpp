/*
 * Compares the fast orbit counter with plain enumeration on small graphs of many kinds, then with
 * counts worked out by hand. The helper functions build link lists, which UndirectedGraph turns
 * into a simple graph before either counter sees it. Further tests cover counting on a thread
 * pool, counts beyond 32 bits and the clean-up of loops and repeated links.
 */
#include <gtest/gtest.h>

#include <random>

#include "graphlets/BruteForceOrbitCounter.h"
#include "graphlets/OrbitCounter.h"
#include "threads/ThreadPool.h"

namespace {

using Links = std::vector<UndirectedGraph::Link>;

// Node 0 is the centre and the leaves are 1 to leaves, so the graph needs leaves + 1 nodes.
Links star(uint32_t leaves) {
    Links links;
    for (uint32_t leaf = 1; leaf <= leaves; ++leaf) links.push_back({0, leaf});
    return links;
}

Links clique(uint32_t nodes) {
    Links links;
    for (uint32_t a = 0; a < nodes; ++a)
        for (uint32_t b = a + 1; b < nodes; ++b) links.push_back({a, b});
    return links;
}

// Links nodes consecutive numbers starting at first, which lets a path sit beside another piece:
// path(5, 4) uses nodes 4 to 8.
Links path(uint32_t nodes, uint32_t first = 0) {
    Links links;
    for (uint32_t a = first; a + 1 < first + nodes; ++a) links.push_back({a, a + 1});
    return links;
}

// The fixed seed repeats the same graph from run to run. Another standard library may draw other
// links, since the algorithm of bernoulli_distribution is not specified, so expected counts must
// be computed and not written down.
Links random(uint32_t nodes, double density, unsigned seed) {
    std::mt19937 generator(seed);
    std::bernoulli_distribution linked(density);
    Links links;
    for (uint32_t a = 0; a < nodes; ++a)
        for (uint32_t b = a + 1; b < nodes; ++b)
            if (linked(generator)) links.push_back({a, b});
    return links;
}

// A hub tied to every other node, over a sparse random rest.
Links hub(uint32_t nodes, unsigned seed) {
    // The random part may already link node 0, so the list can hold repeats; UndirectedGraph drops
    // them.
    Links links = random(nodes, 0.08, seed);
    for (uint32_t node = 1; node < nodes; ++node) links.push_back({0, node});
    return links;
}

// Node numbers are not shifted: ranges that overlap share nodes, and separate pieces need separate
// ranges.
Links joined(Links a, const Links& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Shape {
    const char* name;
    uint32_t nodes;
    Links links;
};

// The node count may exceed the nodes used by links. "pieces" has a clique on 0-3, a path on 4-8,
// a triangle on 9-11 and node 12 without links, 13 in all.
std::vector<Shape> shapes() {
    Links cycle = path(7);
    cycle.push_back({6, 0});
    return {
        {"no links", 3, {}},
        {"one link", 2, {{0, 1}}},
        {"star", 9, star(8)},
        {"clique", 7, clique(7)},
        {"path", 8, path(8)},
        {"cycle", 7, cycle},
        {"hub with leaves", 40, joined(star(39), {{1, 2}, {2, 3}, {5, 6}, {5, 7}, {6, 7}})},
        {"hub over random rest", 30, hub(30, 3)},
        {"pieces", 13, joined(joined(clique(4), path(5, 4)), {{9, 10}, {10, 11}, {11, 9}})},
        {"sparse random", 40, random(40, 0.12, 1)},
        {"dense random", 16, random(16, 0.6, 2)},
        {"half random", 22, random(22, 0.35, 7)},
    };
}

TEST(OrbitCounter, EqualsEnumerationOnEveryNodeAndOrbit) {
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        const UndirectedGraph graph(shape.nodes, shape.links);
        const OrbitCounts expected = countOrbitsByEnumeration(graph);
        const OrbitCounts counted = OrbitCounter(graph).count(nullptr);
        for (uint32_t node = 0; node < shape.nodes; ++node)
            for (unsigned orbit = 0; orbit < kOrbitCount; ++orbit)
                ASSERT_EQ(expected.row(node)[orbit], counted.row(node)[orbit]) << "node " << node << " orbit " << orbit;
    }
}

TEST(OrbitCounter, PoolGivesTheSameCountsAndReportsEveryJob) {
    const UndirectedGraph graph(60, hub(60, 5));
    ThreadPool pool;
    pool.start(2);
    const OrbitCounter counter(graph);
    unsigned done = 0;
    // done is a plain counter, so this relies on the callback not running in two threads at once
    // and on its calls being finished when count returns.
    const OrbitCounts counted = counter.count(&pool, [&done] { ++done; });
    EXPECT_EQ(counter.jobCount(), done);
    EXPECT_TRUE(countOrbitsByEnumeration(graph) == counted);
}

// Pins the numbering: a few orbits counted by hand.
TEST(OrbitCounter, KnownCountsInStandardNumbering) {
    struct Case {
        const char* name;
        uint32_t nodes;
        Links links;
        uint32_t node;
        std::vector<std::pair<unsigned, uint64_t>> counts;  // orbit, count; unlisted orbits are 0
    };
    // Counts are of induced subgraphs. In the clique of five, node 0 lies in C(4,2) = 6 triangles
    // and C(4,3) = 4 four-node cliques, while the path orbits 1 and 2 stay 0 because any three
    // nodes form a triangle.
    const Case cases[] = {
        {"clique of five", 5, clique(5), 0, {{0, 4}, {3, 6}, {14, 4}, {72, 1}}},
        {"star centre", 5, star(4), 0, {{0, 4}, {2, 6}, {7, 4}, {23, 1}}},
        {"star leaf", 5, star(4), 1, {{0, 1}, {1, 3}, {6, 3}, {22, 1}}},
        {"path end", 5, path(5), 0, {{0, 1}, {1, 1}, {4, 1}, {15, 1}}},
        {"path middle", 5, path(5), 2, {{0, 2}, {1, 2}, {2, 1}, {5, 2}, {17, 1}}},
        {"lone node", 1, {}, 0, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const UndirectedGraph graph(row.nodes, row.links);
        const OrbitCounts counted = OrbitCounter(graph).count(nullptr);
        // Starting from zeros makes the comparison cover the unlisted orbits too, so a stray count
        // there fails the case.
        std::vector<uint64_t> expected(kOrbitCount, 0);
        for (const auto& count : row.counts) expected[count.first] = count.second;
        EXPECT_EQ(expected, std::vector<uint64_t>(counted.row(row.node), counted.row(row.node) + kOrbitCount));
    }
}

// A star of 600 leaves has C(600, 4) five-node stars at its centre, beyond
// 32 bits.
TEST(OrbitCounter, LargeStarCountsBeyond32Bits) {
    const UndirectedGraph graph(601, star(600));
    uint64_t row[kOrbitCount];
    // row is not cleared here or before the second call, so countNode must set the entries and not
    // add to what they hold.
    OrbitCounter::countNode(graph, 0, row);
    // The ull suffix keeps the product in 64 bits. It gives 5346164850, above the 32-bit limit of
    // 4294967295.
    EXPECT_EQ(600ull * 599 * 598 * 597 / 24, row[23]);
    EXPECT_EQ(600ull * 599 * 598 / 6, row[7]);
    OrbitCounter::countNode(graph, 1, row);
    EXPECT_EQ(599ull * 598 * 597 / 6, row[22]);
}

TEST(UndirectedGraph, SimpleViewDropsLoopsAndRepeats) {
    // Six entries leave two links, 0-1 and 2-3. The loop at node 2 adds nothing to its degree.
    const UndirectedGraph graph(4, {{0, 1}, {1, 0}, {0, 1}, {2, 2}, {2, 3}, {3, 2}});
    EXPECT_EQ(2u, graph.linkCount());
    EXPECT_EQ(1u, graph.degree(0));
    EXPECT_EQ(1u, graph.degree(2));
    EXPECT_TRUE(graph.linked(1, 0));
    EXPECT_FALSE(graph.linked(0, 2));
    EXPECT_TRUE(countOrbitsByEnumeration(graph) == OrbitCounter(graph).count(nullptr));
}

}  // namespace
