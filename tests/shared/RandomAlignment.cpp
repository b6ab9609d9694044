/*
 * Produces random networks and mappings that a seed reproduces exactly. loadTrial() draws both
 * networks from one generator, group 0 first, and loads them through the fixture; shuffled() then
 * varies the mapping. An added, removed or reordered draw changes what a seed stands for.
 */
#include "RandomAlignment.h"

#include <algorithm>

RandomNetwork randomNetwork(std::mt19937& rng, unsigned group, bool directed, bool large) {
    std::vector<std::string> names;
    // Up to three names, S0 to S2, can occur in both groups and give same-name matching something
    // to find.
    const unsigned shared = rng() % 4;
    const unsigned own = large ? 66 + rng() % 8 : 2 + rng() % 5;
    const unsigned linkPercent = large ? 6 : 35;
    for (unsigned k = 0; k < shared; ++k)
        names.push_back("S" + std::to_string(k));
    for (unsigned k = 0; k < own; ++k)
        names.push_back("G" + std::to_string(group) + "N" + std::to_string(k));

    RandomNetwork network;
    std::vector<unsigned> degree(names.size(), 0);
    auto link = [&](unsigned from, unsigned to) {
        // Kind 0 is undirected and recorded both ways; 1 and 2 are directed, with 2 reversed.
        const unsigned kind = directed ? rng() % 3 : 0;
        if (kind == 2)
            std::swap(from, to);
        const char* type = kind == 0 ? "u" : "d";
        network.sif += names[from] + " " + type + " " + names[to] + "\n";
        network.edges.insert({names[from], names[to]});
        if (kind == 0)
            network.edges.insert({names[to], names[from]});
        ++degree[from];
        ++degree[to];
    };
    for (unsigned i = 0; i < names.size(); ++i)
        for (unsigned j = i + 1; j < names.size(); ++j)
            if (rng() % 100 < linkPercent)
                link(i, j);
    // A SIF line needs an edge, so an isolated node gets one. The offset runs from 1 to n - 1 and
    // never hits the node itself: n = 3, i = 2 and a draw of 1 give 4 % 3 = 1.
    for (unsigned i = 0; i < names.size(); ++i)
        if (degree[i] == 0)
            link(i, (i + 1 + rng() % (names.size() - 1)) % names.size());
    return network;
}

NodeMapping shuffled(const DataHolder& data, std::mt19937& rng) {
    NodeMapping mapping = data.varMapping;
    std::vector<unsigned> order(mapping.size());
    for (unsigned p = 0; p < order.size(); ++p)
        order[p] = p;
    // Prematched positions at the front keep their partners; only the rest is permuted.
    std::shuffle(order.begin() + data.firstNotPrematched, order.end(), rng);
    for (unsigned p = 0; p < order.size(); ++p)
        mapping.ids[p] = data.varMapping.ids[order[p]];
    return mapping;
}

std::vector<Trial> trials() {
    std::vector<Trial> all;
    // The remainders run through all eight combinations of both flags and the variable group every
    // eight seeds; only seeds 41 to 44 set the last flag.
    for (unsigned seed = 1; seed <= 44; ++seed)
        all.push_back({seed, seed % 2 == 0, seed % 4 < 2, seed % 8 < 4 ? 0u : 1u, seed > 40});
    return all;
}

bool loadTrial(const Trial& trial, AlignmentFixture& fixture, EdgeSet edges[2], bool everyTerm) {
    std::mt19937 rng(trial.seed);
    const RandomNetwork group0 = randomNetwork(rng, 0, trial.directed, trial.large);
    const RandomNetwork group1 = randomNetwork(rng, 1, trial.directed, trial.large);
    edges[0] = group0.edges;
    edges[1] = group1.edges;
    UserSettings& s = fixture.settings;
    s.matchSameNames = trial.prematch;
    s.varGroup = trial.varGroup;
    if (!everyTerm)
        return fixture.load(group0.sif, group1.sif);
    // These weights are exact in binary, so they bring in no rounding of their own.
    s.weightPairsum = 1.0;
    s.weightGraphlets = 0.5;
    s.weightNodeDist = 0.25;
    s.pairWeightNodeDist = 0.5;
    s.edgeSubstitutedGEDScore = 0.125;
    s.nodeAddedGEDScore = 0.375;
    s.nodeRemovedGEDScore = 0.625;
    return fixture.load(group0.sif, group1.sif);
}

