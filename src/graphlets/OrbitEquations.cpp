#include "graphlets/OrbitEquations.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned kMaxPatternNodes = 4;

unsigned relabel(unsigned mask, unsigned nodes, const unsigned* place) {
    unsigned result = 0;
    for (unsigned i = 0; i < nodes; ++i)
        for (unsigned j = i + 1; j < nodes; ++j)
            if (maskLinks(mask, place[i], place[j])) result |= 1u << pairBit(i, j);
    return result;
}

bool connectedWithin(unsigned mask, unsigned members) {
    if (!members) return false;
    unsigned reached = members & (~members + 1);
    for (bool grew = true; grew;) {
        grew = false;
        for (unsigned i = 0; i < kMaxGraphletNodes; ++i) {
            if (!((members >> i) & 1u) || ((reached >> i) & 1u)) continue;
            for (unsigned j = 0; j < kMaxGraphletNodes; ++j)
                if (((reached >> j) & 1u) && maskLinks(mask, i, j)) {
                    reached |= 1u << i;
                    grew = true;
                    break;
                }
        }
    }
    return reached == members;
}

// Every node after the first linked to one before it.
bool growsInOrder(unsigned mask, unsigned nodes) {
    for (unsigned i = 1; i < nodes; ++i) {
        bool linked = false;
        for (unsigned j = 0; j < i; ++j) linked = linked || maskLinks(mask, i, j);
        if (!linked) return false;
    }
    return true;
}

// A candidate equation for one orbit: the pattern in its growing order and
// the attachments as subsets of it.
struct Candidate {
    unsigned nodes = 0;
    unsigned mask = 0;
    std::vector<unsigned> attachments;
    unsigned cost = ~0u;
};

// Partitions of {0..count-1}, each as the block number of every element.
void partitions(unsigned count, std::vector<unsigned>& blockOf, unsigned blocks,
                std::vector<std::vector<unsigned>>& out) {
    if (blockOf.size() == count) {
        out.push_back(blockOf);
        return;
    }
    for (unsigned b = 0; b <= blocks; ++b) {
        blockOf.push_back(b);
        partitions(count, blockOf, std::max(blocks, b + 1), out);
        blockOf.pop_back();
    }
}

struct Pick {
    int64_t sign;
    std::vector<unsigned> unions;  // subsets of the pattern
};

std::vector<Pick> pickTerms(const std::vector<unsigned>& attachments) {
    std::vector<std::vector<unsigned>> all;
    std::vector<unsigned> blockOf;
    partitions(unsigned(attachments.size()), blockOf, 0, all);
    std::vector<Pick> picks;
    for (const std::vector<unsigned>& partition : all) {
        const unsigned blocks = partition.empty() ? 0 : *std::max_element(partition.begin(), partition.end()) + 1;
        Pick pick{1, std::vector<unsigned>(blocks, 0)};
        std::vector<unsigned> sizes(blocks, 0);
        for (size_t e = 0; e < partition.size(); ++e) {
            pick.unions[partition[e]] |= attachments[e];
            ++sizes[partition[e]];
        }
        // Moebius function of the partition lattice: (-1)^(n-1) (n-1)! per block.
        for (unsigned size : sizes)
            for (unsigned f = 1; f < size; ++f) pick.sign *= -int64_t(f);
        picks.push_back(pick);
    }
    return picks;
}

// Relative number of placements of a pattern: every link fewer among four
// nodes makes placements about twice as many.
unsigned placementWeight(unsigned nodes, unsigned mask) {
    return nodes < 4 ? 1 : 1u << (6 - maskEdgeCount(mask));
}

// Work per placement. Common neighbours of a pair holding the root or the
// second node, or of a linked pair, come from tables. Other subsets need a scan of a neighbour
// list: once per three placed nodes when the subset leaves out the fourth,
// for every placement of the fourth otherwise.
unsigned subsetCost(unsigned nodes, unsigned mask, unsigned subset) {
    const unsigned size = unsigned(__builtin_popcount(subset));
    if (size <= 1) return 0;
    if (size == 2 && (subset & 3u)) return 1;
    if (subset == 12u && maskLinks(mask, 2, 3)) return 1;
    return (subset & 8u) ? 6 * placementWeight(nodes, mask) : 1;
}

// A claw placed with a hub at its centre or next to it costs the hub's
// degree squared per placement; it is only ever the last resort.
unsigned patternCost(unsigned nodes, unsigned mask) {
    if (nodes == 4 && maskEdgeCount(mask) == 3)
        for (unsigned i = 0; i < 4; ++i) {
            unsigned degree = 0;
            for (unsigned j = 0; j < 4; ++j) degree += maskLinks(mask, i, j);
            if (degree == 3) return 1000;
        }
    return placementWeight(nodes, mask);
}

Candidate candidateFor(const Graphlet& graphlet, unsigned root, unsigned removed) {
    Candidate best;
    const unsigned all = (1u << graphlet.nodes) - 1;
    const unsigned kept = all & ~removed;
    for (unsigned a = 0; a < graphlet.nodes; ++a) {
        if (!((removed >> a) & 1u)) continue;
        bool attached = false;
        for (unsigned b = 0; b < graphlet.nodes; ++b) {
            if (((removed >> b) & 1u) && maskLinks(graphlet.mask, a, b)) return best;
            attached = attached || (((kept >> b) & 1u) && maskLinks(graphlet.mask, a, b));
        }
        if (!attached) return best;
    }
    if (!connectedWithin(graphlet.mask, kept)) return best;
    // Pattern orders: the root first, then every order of the other kept
    // nodes that grows connected; the smallest relabelled mask is the shape.
    std::vector<unsigned> others;
    for (unsigned i = 0; i < graphlet.nodes; ++i)
        if (((kept >> i) & 1u) && i != root) others.push_back(i);
    std::sort(others.begin(), others.end());
    const unsigned nodes = unsigned(others.size() + 1);
    if (nodes > kMaxPatternNodes) return best;
    do {
        unsigned place[kMaxGraphletNodes] = {root};
        std::copy(others.begin(), others.end(), place + 1);
        const unsigned mask = relabel(graphlet.mask, nodes, place);
        if (!growsInOrder(mask, nodes)) continue;
        Candidate candidate;
        candidate.nodes = nodes;
        candidate.mask = mask;
        for (unsigned w = 0; w < graphlet.nodes; ++w) {
            if (!((removed >> w) & 1u)) continue;
            unsigned subset = 0;
            for (unsigned i = 0; i < nodes; ++i)
                if (maskLinks(graphlet.mask, w, place[i])) subset |= 1u << i;
            candidate.attachments.push_back(subset);
        }
        candidate.cost = patternCost(nodes, mask);
        for (const Pick& pick : pickTerms(candidate.attachments))
            for (unsigned subset : pick.unions) candidate.cost += subsetCost(nodes, mask, subset);
        if (candidate.cost < best.cost || (candidate.cost == best.cost && mask < best.mask)) best = candidate;
    } while (std::next_permutation(others.begin(), others.end()));
    return best;
}

// How many labellings of orbit j's graphlet, with orbit j's node as the
// root, place the pattern induced and every attachment on a node linked to
// its subset.
int64_t fitCount(const Candidate& candidate, unsigned orbit) {
    const GraphletCatalogue& catalogue = GraphletCatalogue::instance();
    const Graphlet& graphlet = catalogue.graphletOfOrbit(orbit);
    unsigned place[kMaxGraphletNodes] = {0, 1, 2, 3, 4};
    int64_t fits = 0;
    do {
        if (place[0] != catalogue.nodeOfOrbit(orbit)) continue;
        bool fit = relabel(graphlet.mask, candidate.nodes, place) == candidate.mask;
        for (size_t e = 0; fit && e < candidate.attachments.size(); ++e) {
            const unsigned node = place[candidate.nodes + e];
            for (unsigned i = 0; fit && i < candidate.nodes; ++i)
                if ((candidate.attachments[e] >> i) & 1u) fit = maskLinks(graphlet.mask, node, place[i]);
        }
        fits += fit;
    } while (std::next_permutation(place, place + graphlet.nodes));
    return fits;
}

}  // namespace

const OrbitEquations& OrbitEquations::instance() {
    static const OrbitEquations equations;
    return equations;
}

OrbitEquations::OrbitEquations() {
    for (unsigned orbit = 0; orbit < kOrbitCount; ++orbit) _buildEquation(orbit);
    const GraphletCatalogue& catalogue = GraphletCatalogue::instance();
    for (unsigned orbit = 0; orbit < kOrbitCount; ++orbit) _solveOrder.push_back(orbit);
    std::stable_sort(_solveOrder.begin(), _solveOrder.end(), [&](unsigned a, unsigned b) {
        return catalogue.orbitEdges(a) > catalogue.orbitEdges(b);
    });
}

void OrbitEquations::_buildEquation(unsigned orbit) {
    const GraphletCatalogue& catalogue = GraphletCatalogue::instance();
    const Graphlet& graphlet = catalogue.graphletOfOrbit(orbit);
    const unsigned root = catalogue.nodeOfOrbit(orbit);
    Candidate best;
    for (unsigned removed = 1; removed < (1u << graphlet.nodes); ++removed) {
        if ((removed >> root) & 1u) continue;
        Candidate candidate = candidateFor(graphlet, root, removed);
        if (candidate.cost < best.cost) best = candidate;
    }
    OrbitEquation equation{orbit, _patternIndex(best.nodes, best.mask), {}, {}};
    for (const Pick& pick : pickTerms(best.attachments)) {
        PickTerm term{pick.sign, {}};
        for (unsigned subset : pick.unions) term.subsetIndexes.push_back(_subsetIndex(equation.pattern, subset));
        equation.terms.push_back(term);
    }
    for (unsigned other = 0; other < kOrbitCount; ++other)
        equation.coefficient[other] = catalogue.orbitSize(other) == graphlet.nodes ? fitCount(best, other) : 0;
    _equations.push_back(equation);
}

unsigned OrbitEquations::_patternIndex(unsigned nodes, unsigned mask) {
    for (unsigned p = 0; p < _patterns.size(); ++p)
        if (_patterns[p].nodes == nodes && _patterns[p].mask == mask) return p;
    _patterns.push_back(RootedPattern{nodes, mask, {}});
    return unsigned(_patterns.size() - 1);
}

unsigned OrbitEquations::_subsetIndex(unsigned pattern, unsigned subset) {
    std::vector<unsigned>& subsets = _patterns[pattern].subsets;
    for (unsigned s = 0; s < subsets.size(); ++s)
        if (subsets[s] == subset) return s;
    subsets.push_back(subset);
    return unsigned(subsets.size() - 1);
}

void OrbitEquations::solve(uint64_t* values) const {
    for (unsigned orbit : _solveOrder) {
        const OrbitEquation& equation = _equations[orbit];
        uint64_t rest = values[orbit];
        for (unsigned other = 0; other < kOrbitCount; ++other)
            if (other != orbit && equation.coefficient[other])
                rest -= uint64_t(equation.coefficient[other]) * values[other];
        values[orbit] = rest / uint64_t(equation.coefficient[orbit]);
    }
}
