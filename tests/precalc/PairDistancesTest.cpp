/*
 * Checks the graphlet and degree distances of two nodes against values worked out by hand, then
 * holds the row calculator to the same graphlet formula. The nodes are put together without a
 * registry, so the setters fill in both the raw numbers and the logarithms taken from them. These
 * have to be set before a distance is asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "input/NodePrototype.h"
#include "input/ProteinNode.h"
#include "precalc/GraphletRowCalculator.h"
#include "precalc/PairDistances.h"

namespace {

// A node with its own prototype, built without a registry.
struct LooseNode {
    // The node points to proto, so a LooseNode must stay where it was built: the node in a copy
    // would still point to the first object's prototype.
    NodePrototype proto{"n"};
    ProteinNode node{0, &proto};

    void setCounts(const std::vector<uint32_t>& counts) {
        for (unsigned i = 0; i < kGraphletOrbits; ++i) {
            proto.graphletCounts[i] = counts[i];
            // Adding 1 gives a count of 0 the logarithm 0 instead of minus infinity. The count
            // becomes a double first, since 4294967295 + 1 would wrap to 0 in 32 bits.
            proto.graphletLogs[i] = std::log(double(counts[i]) + 1.0);
        }
    }
    void setDegrees(unsigned predecessors, unsigned successors) {
        // These nodes only provide distinct addresses for the sets, at most 16 for each direction.
        // Call this once for a node: a second call adds to the sets but overwrites the logarithms,
        // and the two could then disagree.
        static Node others[16];
        for (unsigned k = 0; k < predecessors; ++k)
            node.predecessors.insert(&others[k]);
        for (unsigned k = 0; k < successors; ++k)
            node.successors.insert(&others[k]);
        proto.logInDegree = std::log(predecessors + 1.0);
        proto.logOutDegree = std::log(successors + 1.0);
    }
};

TEST(PairDistancesTest, GraphletWeightsSumToTheDivisor) {
    double sum = 0.0;
    for (double weight : graphlet_weights)
        sum += weight;
    EXPECT_NEAR(sum, GRAPHLET_WEIGHT_DIVISOR, 1e-8);
    EXPECT_EQ(graphlet_weights[0], 1.0);
    EXPECT_EQ(graphlet_weights[72], 0.00321488230375711);
}

TEST(PairDistancesTest, GraphletDistanceCorners) {
    LooseNode zeros, ones, alsoOnes;
    zeros.setCounts(std::vector<uint32_t>(73, 0));
    ones.setCounts(std::vector<uint32_t>(73, 1));
    alsoOnes.setCounts(std::vector<uint32_t>(73, 1));

    EXPECT_EQ(calcGraphletDistance(&ones.node, &alsoOnes.node), 0.0);
    double distance = calcGraphletDistance(&zeros.node, &ones.node);
    // With counts 0 and 1 in every orbit, each orbit contributes log(2) / log(3) = 0.6309 times
    // its weight, and the weights cancel against the divisor.
    EXPECT_NEAR(distance, 0.6309, 5e-5);
    double weightSum = 0.0;
    for (double weight : graphlet_weights)
        weightSum += weight;
    EXPECT_NEAR(distance, weightSum * std::log(2.0) / std::log(3.0) / 30.24731991, 1e-12);
    EXPECT_EQ(distance, calcGraphletDistance(&ones.node, &zeros.node));
}

TEST(PairDistancesTest, DegreeDistance) {
    LooseNode none, three, same;
    none.setDegrees(0, 2);
    three.setDegrees(3, 2);
    same.setDegrees(3, 2);
    // In-degrees 0 and 3 give log(4) / log(5) = 0.8614, equal out-degrees give 0, and the mean of
    // the two is 0.4307.
    EXPECT_NEAR(calcNodeDegreeDistance(&none.node, &three.node),
                0.5 * std::log(4.0) / std::log(5.0), 1e-15);
    EXPECT_NEAR(calcNodeDegreeDistance(&none.node, &three.node), 0.4307, 5e-5);
    EXPECT_EQ(calcNodeDegreeDistance(&three.node, &none.node),
              calcNodeDegreeDistance(&none.node, &three.node));
    EXPECT_EQ(calcNodeDegreeDistance(&three.node, &same.node), 0.0);
}

// The row calculator must reproduce the plain formula bit for bit, also for
// equal counts, zero counts and the largest count.
TEST(PairDistancesTest, RowCalculatorMatchesTheFormulaExactly) {
    std::mt19937 generator(7);
    auto randomCount = [&generator]() -> uint32_t {
        switch (generator() % 4) {
            case 0: return 0;
            case 1: return generator() % 4;
            case 2: return generator() % 100000;
            default: return generator() % 3 == 0 ? 4294967295u : generator();
        }
    };
    // The pointers in variables must stay valid while this vector grows, so each node has an
    // allocation of its own.
    std::vector<std::unique_ptr<LooseNode>> loose;
    std::vector<ProteinNode*> variables;
    for (int k = 0; k < 40; ++k) {
        loose.push_back(std::make_unique<LooseNode>());
        std::vector<uint32_t> counts(73);
        for (uint32_t& count : counts)
            count = randomCount();
        // Neighbouring counts have the closest denominators.
        if (k < 2)
            counts.assign(73, 4294967294u + k);
        loose.back()->setCounts(counts);
        // The last 10 nodes serve as references only, so computeRow() also meets nodes that the
        // calculator was not built with.
        if (k < 30)
            variables.push_back(&loose.back()->node);
    }
    GraphletRowCalculator calculator(variables);
    std::vector<double> row(variables.size() + 1, -1.0);
    for (const auto& reference : loose) {
        calculator.computeRow(&reference->node, row.data());
        EXPECT_EQ(row[0], -1.0);  // column 0 is the caller's
        for (size_t k = 0; k < variables.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(row[k + 1], calcGraphletDistance(variables[k], &reference->node));
        }
    }
}

}  // namespace
