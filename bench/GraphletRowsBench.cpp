// The graphlet table row job against the plain formula, on a generated pair
// of networks of 1000 proteins each with sparse, heavy-tailed orbit counts
// as real interaction networks have them.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "input/NodePrototype.h"
#include "input/ProteinNode.h"
#include "precalc/GraphletRowCalculator.h"
#include "precalc/PairDistances.h"

namespace {

constexpr unsigned kNodes = 1000;

// Turns a seed into proteins with fixed counts. Prototypes sit behind unique_ptr, so the address
// handed to a node stays valid while the vector grows.
class GeneratedNetwork {
public:
    GeneratedNetwork(unsigned nodes, unsigned seed) {
        std::mt19937 generator(seed);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (unsigned k = 0; k < nodes; ++k) {
            _protos.push_back(std::make_unique<NodePrototype>("p" + std::to_string(k)));
            NodePrototype& proto = *_protos.back();
            // Drawn once per protein, so that its orbit counts tend to be high or low together.
            double hubness = unit(generator);
            for (unsigned i = 0; i < kGraphletOrbits; ++i) {
                // Larger orbits are rarer; hubs take part in more of them.
                double scale = hubness * (12.0 - i / 8.0);
                // About 35 % of the counts are zero; the others are at least 1, as the exponent is
                // never negative. With hubness near 1, orbit 0 has a scale near 12 and counts up
                // to about 162,000, while i = 72 has a scale near 3 and counts up to about 20.
                uint32_t count =
                    unit(generator) < 0.35 ? 0 : uint32_t(std::exp(scale * unit(generator)));
                proto.graphletCounts[i] = count;
                // The added 1 maps a zero count to log 1 = 0 and keeps the logarithm finite.
                proto.graphletLogs[i] = std::log(double(count) + 1.0);
            }
            _owned.push_back(std::make_unique<ProteinNode>(0, &proto));
            nodes_.push_back(_owned.back().get());
        }
    }
    const std::vector<ProteinNode*>& nodes() const { return nodes_; }

private:
    std::vector<std::unique_ptr<NodePrototype>> _protos;
    std::vector<std::unique_ptr<ProteinNode>> _owned;
    std::vector<ProteinNode*> nodes_;
};

const GeneratedNetwork& variableNetwork() {
    static GeneratedNetwork network(kNodes, 11);
    return network;
}
// Seeded differently from the variable side, else each protein would meet an exact twin.
const GeneratedNetwork& referenceNetwork() {
    static GeneratedNetwork network(kNodes, 12);
    return network;
}

void BM_RowStraightFromFormula(benchmark::State& state) {
    const std::vector<ProteinNode*>& variables = variableNetwork().nodes();
    const std::vector<ProteinNode*>& references = referenceNetwork().nodes();
    // Variable k fills slot k + 1, and slot 0 keeps its 0.
    std::vector<double> row(variables.size() + 1);
    size_t next = 0;
    for (auto _ : state) {
        const ProteinNode* reference = references[next++ % references.size()];
        for (size_t k = 0; k < variables.size(); ++k)
            row[k + 1] = calcGraphletDistance(variables[k], reference);
        benchmark::DoNotOptimize(row.data());
    }
    // Counts pairs, 1000 per iteration, so the two benchmarks report comparable rates.
    state.SetItemsProcessed(state.iterations() * variables.size());
}
BENCHMARK(BM_RowStraightFromFormula);

void BM_RowJob(benchmark::State& state) {
    const std::vector<ProteinNode*>& variables = variableNetwork().nodes();
    const std::vector<ProteinNode*>& references = referenceNetwork().nodes();
    // Built before the loop, so its set-up is not part of the time per row.
    GraphletRowCalculator calculator(variables);
    std::vector<double> row(variables.size() + 1);
    size_t next = 0;
    for (auto _ : state) {
        calculator.computeRow(references[next++ % references.size()], row.data());
        benchmark::DoNotOptimize(row.data());
    }
    state.SetItemsProcessed(state.iterations() * variables.size());
}
BENCHMARK(BM_RowJob);

}  // namespace
