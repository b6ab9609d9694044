#include "graphlets/OrbitCounter.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "graphlets/LinkMoments.h"
#include "graphlets/OrbitEquations.h"
#include "threads/Lockable.h"
#include "threads/ThreadPool.h"

namespace {

// Scratch for the nodes of one job. While pattern nodes 0 to 2 are placed,
// bit i of _linkBits[v] says that v neighbours placed node i, and
// _shared[i][v] (i < 2) counts the neighbours v shares with it, so the checks
// and most counts of a placement are table reads. Patterns are placed
// together: the first three nodes once for all patterns starting with the
// same shape, the fourth by one scan per source list, its link bits then
// naming the pattern it completes (bit 3 marks the three placed meanwhile).
class NodeWorkspace {
public:
    NodeWorkspace(const UndirectedGraph& graph, const std::vector<uint32_t>& trianglesAtLink,
                  const LinkMoments& linkMoments)
        : _graph(graph),
          _trianglesAtLink(trianglesAtLink),
          _linkMoments(linkMoments),
          _equations(OrbitEquations::instance()),
          _linkBits(graph.nodeCount(), 0),
          _equationsOfPattern(_equations.patterns().size()) {
        for (unsigned level = 0; level < 2; ++level) _shared[level].assign(graph.nodeCount(), 0);
        for (const OrbitEquation& equation : _equations.equations())
            _equationsOfPattern[equation.pattern].push_back(&equation);
        std::fill(&_patternByMask[0][0], &_patternByMask[0][0] + sizeof(_patternByMask) / sizeof(int), -1);
        const std::vector<RootedPattern>& patterns = _equations.patterns();
        _plans.resize(patterns.size());
        _subsets.resize(patterns.size());
        _symmetries.resize(patterns.size());
        _secondBelowThird.assign(patterns.size(), false);
        _fourthAbove.assign(patterns.size(), 0);
        for (unsigned p = 0; p < patterns.size(); ++p) {
            const unsigned mask = patterns[p].mask;
            _patternByMask[patterns[p].nodes][mask] = int(p);
            if (patterns[p].nodes == 4) _completions[mask & 7u].push_back(p);
            _addSymmetries(p);
        }
        _programs.resize(patterns.size());
        for (unsigned p = 0; p < patterns.size(); ++p) _buildProgram(p);
        _buildOpen(_open[kOpenPath], 5u, 1);
        _buildOpen(_open[kOpenStar], 3u, 0);
    }

    // The row is summed in the workspace and copied out once, so the hot
    // loop never writes into the output another worker's rows border.
    void count(uint32_t root, uint64_t* row) {
        _row = _sums;
        std::fill(_sums, _sums + kOrbitCount, 0);
        _placed[0] = root;
        _enter(0);
        _evaluateIfUsed(1, 0);
        for (const uint32_t* a = _graph.neighboursBegin(root); a != _graph.neighboursEnd(root); ++a) {
            _placed[1] = *a;
            _enter(1);
            _evaluateIfUsed(2, 1);
            _openAll();
            // Third nodes: the second's neighbours, then the root's that are not.
            // A lone third of an open pattern is in its sum already; every
            // other neighbour of the anchor is taken out of that sum again.
            for (const uint32_t* b = _graph.neighboursBegin(*a); b != _graph.neighboursEnd(*a); ++b) {
                const bool lone = *b != root && !(_linkBits[*b] & 1u) && _shared[0][*b] == 1;
                if (!lone) _closeThird(_open[kOpenPath], b);
                if (*b != root) _placeThird(*b, (_linkBits[*b] & 1u) ? 7u : 5u, !lone);
            }
            for (const uint32_t* b = _graph.neighboursBegin(root); b != _graph.neighboursEnd(root); ++b) {
                const bool placed = *b != *a && !(_linkBits[*b] & 2u);
                const bool lone = placed && _shared[1][*b] == 1;
                if (!lone) _closeThird(_open[kOpenStar], b);
                if (placed) _placeThird(*b, 3u, !lone);
            }
            _settleAll();
            _leave(1);
        }
        _leave(0);
        _equations.solve(_sums);
        std::copy(_sums, _sums + kOrbitCount, row);
    }

private:
    // Marks the neighbours of the node placed as pattern node level.
    void _enter(unsigned level) {
        const uint32_t node = _placed[level];
        const uint8_t bit = uint8_t(1u << level);
        for (const uint32_t* y = _graph.neighboursBegin(node); y != _graph.neighboursEnd(node); ++y) {
            _linkBits[*y] |= bit;
            if (level >= 2) continue;
            for (const uint32_t* z = _graph.neighboursBegin(*y); z != _graph.neighboursEnd(*y); ++z)
                if (*z != node && _shared[level][*z]++ == 0) _touched[level].push_back(*z);
        }
    }

    void _leave(unsigned level) {
        const uint32_t node = _placed[level];
        const uint8_t keep = uint8_t(~(1u << level));
        for (const uint32_t* y = _graph.neighboursBegin(node); y != _graph.neighboursEnd(node); ++y)
            _linkBits[*y] &= keep;
        if (level >= 2) return;
        for (uint32_t z : _touched[level]) _shared[level][z] = 0;
        _touched[level].clear();
    }

    void _placeThird(uint32_t third, unsigned prefix, bool evaluate) {
        _placed[2] = third;
        _cachedSubsets = 0;
        if (evaluate) _evaluateIfUsed(3, prefix);
        const std::vector<unsigned>& completions = _completions[prefix];
        if (completions.empty()) return;
        // Each completing pattern grows from its placed neighbour of least
        // degree, and only in the order that the pattern's relabellings
        // leave first; the lists are sorted, so a scan starts at the least
        // fourth node any of its patterns takes.
        // Per source, the pattern that a fourth node completes by its link
        // bits to the placed three (bit 3 marks the placed themselves, which
        // complete none) and the least id the pattern's order lets it have.
        int completes[3][16];
        uint32_t leastFourth[3][16];
        std::fill(&completes[0][0], &completes[0][0] + 3 * 16, -1);
        unsigned sources = 0;
        uint32_t scanFrom[3] = {~0u, ~0u, ~0u};
        for (unsigned p : completions) {
            if (_secondBelowThird[p] && _placed[1] > third) continue;
            uint32_t least = 0;
            for (unsigned i = 1; i < 3; ++i)
                if ((_fourthAbove[p] >> i) & 1u) least = std::max(least, _placed[i] + 1);
            const unsigned links = (_equations.patterns()[p].mask >> 3) & 7u;
            unsigned from = 3;
            for (unsigned i = 0; i < 3; ++i)
                if (((links >> i) & 1u) && (from == 3 || _graph.degree(_placed[i]) < _graph.degree(_placed[from])))
                    from = i;
            completes[from][links] = int(p);
            leastFourth[from][links] = least;
            sources |= 1u << from;
            scanFrom[from] = std::min(scanFrom[from], least);
        }
        if (!sources) return;
        _enter(2);
        for (unsigned i = 0; i < 3; ++i) _linkBits[_placed[i]] |= 8u;
        for (unsigned from = 0; from < 3; ++from) {
            if (!((sources >> from) & 1u)) continue;
            const uint32_t node = _placed[from];
            const uint32_t* end = _graph.neighboursEnd(node);
            const uint32_t* c = std::lower_bound(_graph.neighboursBegin(node), end, scanFrom[from]);
            for (; c != end; ++c) {
                const unsigned bits = _linkBits[*c] & 15u;
                const int p = completes[from][bits];
                if (p < 0 || *c < leastFourth[from][bits]) continue;
                _placed[3] = *c;
                _fourthFrom = from;
                _fourthEntry = _graph.entryIndex(c);
                _evaluate(unsigned(p));
            }
        }
        for (unsigned i = 0; i < 3; ++i) _linkBits[_placed[i]] &= uint8_t(~8u);
        _leave(2);
    }

    // The three-node patterns whose third node hangs off one placed node,
    // the anchor, and is not linked to the other. A lone third, one whose
    // only common neighbour with the other is the anchor, leaves every
    // subset of the other and the third with no outside node, so its terms
    // reduce to the pair's own counts times powers of the third's degree and
    // of the triangles on its link to the anchor: summed over the anchor's
    // whole list once per pair, from per-node sums of those powers.
    struct OpenTerm {
        int64_t sign;
        uint8_t power;  // its entry in the pattern's powers
        uint8_t fixedFactors;
        uint8_t fixed[kMaxGraphletNodes - 1];  // subsets of the first two nodes
    };
    // The terms that add the same powers to the same orbit share a weight.
    struct OpenPower {
        uint8_t orbit;
        uint8_t moment;   // index into the link moments
        uint64_t weight;  // for the pair placed: the sum of its terms' signs times fixed factors
    };
    struct OpenMoment {
        uint8_t index;  // into the link moments
        uint8_t degreePower;
        uint8_t trianglePower;
    };
    struct OpenPattern {
        int pattern = -1;  // unused by the equations
        unsigned anchor = 0;
        std::vector<OpenTerm> terms;
        std::vector<OpenPower> powers;
        std::vector<OpenMoment> moments;  // those the powers use
        std::vector<uint8_t> fixedSubsets;  // those the terms use
        uint64_t closed[kLinkMomentCount];  // the moments of the thirds closed for the pair placed
    };
    static constexpr unsigned kOpenPath = 0;  // root - second - third
    static constexpr unsigned kOpenStar = 1;  // second - root - third

    void _buildOpen(OpenPattern& open, unsigned mask, unsigned anchor) {
        open.pattern = _patternByMask[3][mask];
        open.anchor = anchor;
        if (open.pattern < 0) return;
        const unsigned p = unsigned(open.pattern);
        const unsigned other = 1u - anchor;
        for (const FlatTerm& term : _programs[p]) {
            OpenTerm openTerm{term.sign, 0, 0, {}};
            uint8_t degreePower = 0, trianglePower = 0;
            bool vanishes = false;
            for (unsigned f = 0; f < term.factors; ++f) {
                const uint8_t index = term.subsetIndex[f];
                const unsigned subset = _subsets[p][index];
                if (!(subset & 4u)) {
                    openTerm.fixed[openTerm.fixedFactors++] = index;
                    if (std::find(open.fixedSubsets.begin(), open.fixedSubsets.end(), index) == open.fixedSubsets.end())
                        open.fixedSubsets.push_back(index);
                } else if ((subset >> other) & 1u) {
                    vanishes = true;
                } else if (subset == 4u) {
                    ++degreePower;
                } else {
                    ++trianglePower;
                }
            }
            if (vanishes) continue;
            const uint8_t moment = uint8_t(linkMomentIndex(degreePower, trianglePower));
            auto same = std::find_if(open.powers.begin(), open.powers.end(), [&](const OpenPower& known) {
                return known.orbit == term.orbit && known.moment == moment;
            });
            openTerm.power = uint8_t(same - open.powers.begin());
            if (same == open.powers.end()) open.powers.push_back({term.orbit, moment, 0});
            open.terms.push_back(openTerm);
            const bool known = std::any_of(open.moments.begin(), open.moments.end(),
                                           [&](const OpenMoment& known) { return known.index == moment; });
            if (!known) open.moments.push_back({moment, degreePower, trianglePower});
        }
    }

    // Weighs the open patterns' terms for the pair placed.
    void _openAll() {
        for (OpenPattern& open : _open) {
            if (open.pattern < 0) continue;
            const std::vector<SubsetPlan>& plans = _plans[unsigned(open.pattern)];
            uint64_t outside[16];
            for (unsigned s : open.fixedSubsets) outside[s] = _common(plans[s]) - plans[s].insideLinked;
            for (OpenPower& power : open.powers) power.weight = 0;
            for (const OpenTerm& term : open.terms) {
                uint64_t weight = uint64_t(term.sign);
                for (unsigned f = 0; f < term.fixedFactors; ++f) weight *= outside[term.fixed[f]];
                open.powers[term.power].weight += weight;
            }
            std::fill(open.closed, open.closed + kLinkMomentCount, 0);
        }
    }

    // Takes a neighbour of the anchor out of the open pattern's sum.
    void _closeThird(OpenPattern& open, const uint32_t* entry) {
        if (open.pattern < 0) return;
        uint64_t degreePowers[kMaxGraphletNodes], trianglePowers[kMaxGraphletNodes];
        linkPowers(_graph.degree(*entry) - 1, _trianglesAtLink[_graph.entryIndex(entry)], degreePowers, trianglePowers);
        for (const OpenMoment& moment : open.moments)
            open.closed[moment.index] += degreePowers[moment.degreePower] * trianglePowers[moment.trianglePower];
    }

    // Adds the open patterns' sums over the anchors' lists, less the closed thirds.
    void _settleAll() {
        for (const OpenPattern& open : _open) {
            if (open.pattern < 0) continue;
            const uint64_t* moments = _linkMoments.of(_placed[open.anchor]);
            for (const OpenPower& power : open.powers)
                _row[power.orbit] += power.weight * (moments[power.moment] - open.closed[power.moment]);
        }
    }

    void _evaluateIfUsed(unsigned nodes, unsigned mask) {
        const int p = _patternByMask[nodes][mask];
        if (p >= 0) _evaluate(unsigned(p));
    }

    // How one subset's common neighbours are found.
    enum class Source : uint8_t { degree, sharedTable, linkTriangles, prefixScan, scan };
    struct SubsetPlan {
        Source source;
        uint8_t node;    // degree, scans: the node; sharedTable: the other node
        uint8_t level;   // sharedTable: the table
        uint8_t others;  // scan: link bits every neighbour must have
        uint8_t subset;
        uint8_t insideLinked;  // pattern nodes linked to all of the subset
    };

    static SubsetPlan _planFor(const RootedPattern& pattern, unsigned subset) {
        const unsigned first = unsigned(__builtin_ctz(subset));
        const unsigned last = unsigned(31 - __builtin_clz(subset));
        const uint8_t others = uint8_t(subset & ~(1u << last));
        unsigned inside = 0;
        for (unsigned i = 0; i < pattern.nodes; ++i) {
            bool linkedToAll = true;
            for (unsigned j = 0; j < pattern.nodes; ++j)
                if ((subset >> j) & 1u) linkedToAll = linkedToAll && maskLinks(pattern.mask, i, j);
            inside += linkedToAll;
        }
        SubsetPlan plan{Source::scan, uint8_t(last), 0, others, uint8_t(subset), uint8_t(inside)};
        if (first == last) {
            plan.source = Source::degree;
        } else if (others == (1u << first) && first < 2) {
            plan.source = Source::sharedTable;
            plan.level = uint8_t(first);
        } else if (subset == 12u && maskLinks(pattern.mask, 2, 3)) {
            plan.source = Source::linkTriangles;
        } else if (pattern.nodes == 4 && last < 3) {
            // The last node of the subset is scanned; its own link bits are not asked for.
            plan.source = Source::prefixScan;
        }
        return plan;
    }

    uint64_t _scan(uint32_t node, unsigned others) const {
        uint64_t common = 0;
        for (const uint32_t* y = _graph.neighboursBegin(node); y != _graph.neighboursEnd(node); ++y)
            common += (_linkBits[*y] & others) == others;
        return common;
    }

    // Nodes linked to every placed node of the subset, the pattern's own included.
    uint64_t _common(const SubsetPlan& plan) {
        switch (plan.source) {
        case Source::degree:
            return _graph.degree(_placed[plan.node]);
        case Source::sharedTable:
            return _shared[plan.level][_placed[plan.node]];
        case Source::linkTriangles: {
            if (_fourthFrom == 2) return _trianglesAtLink[_fourthEntry];
            const uint32_t* entry = std::lower_bound(_graph.neighboursBegin(_placed[2]), _graph.neighboursEnd(_placed[2]), _placed[3]);
            return _trianglesAtLink[_graph.entryIndex(entry)];
        }
        case Source::prefixScan:
            // Leaves out the fourth node: the same for all its placements.
            if (!((_cachedSubsets >> plan.subset) & 1u)) {
                _cache[plan.subset] = _scan(_placed[plan.node], plan.others);
                _cachedSubsets |= 1u << plan.subset;
            }
            return _cache[plan.subset];
        case Source::scan:
            break;
        }
        if (plan.node == 3) {
            // One pass over the fourth node's list serves all its subsets.
            if (!_fourthTallied) {
                _tallyFourth();
                _fourthTallied = true;
            }
            uint64_t common = 0;
            for (unsigned bits = plan.others; bits < 8; bits = (bits + 1) | plan.others) common += _fourthTally[bits];
            return common;
        }
        return _scan(_placed[plan.node], plan.others);
    }

    // Counts in one register, a byte per tally, flushed before a byte can
    // overflow: no store waits on the previous one.
    void _tallyFourth() {
        std::fill(_fourthTally, _fourthTally + 8, 0);
        const uint32_t* y = _graph.neighboursBegin(_placed[3]);
        const uint32_t* end = _graph.neighboursEnd(_placed[3]);
        while (y != end) {
            const uint32_t* chunkEnd = y + std::min<ptrdiff_t>(end - y, 255);
            uint64_t bytes = 0;
            for (; y != chunkEnd; ++y) bytes += uint64_t(1) << (8 * (_linkBits[*y] & 7u));
            for (unsigned bits = 0; bits < 8; ++bits) _fourthTally[bits] += (bytes >> (8 * bits)) & 0xffu;
        }
    }

    // The relabellings of a four-node pattern that keep its links and root
    // turn one placement into others of the same nodes. Only the placement
    // whose nodes come first in id order is evaluated, once for each
    // relabelling; the subsets they map to are counted beside the pattern's.
    void _addSymmetries(unsigned p) {
        const RootedPattern& pattern = _equations.patterns()[p];
        std::vector<unsigned>& subsets = _subsets[p];
        subsets = pattern.subsets;
        unsigned place[kMaxGraphletNodes] = {0, 1, 2, 3, 4};
        do {
            if (pattern.nodes < 4) break;
            bool keeps = true;
            for (unsigned i = 0; i < 4; ++i)
                for (unsigned j = 0; j < 4; ++j) keeps = keeps && maskLinks(pattern.mask, i, j) == maskLinks(pattern.mask, place[i], place[j]);
            if (!keeps) continue;
            _symmetries[p].emplace_back();
            Symmetry& symmetry = _symmetries[p].back();
            std::copy(place, place + 4, symmetry.place);
            for (unsigned subset : pattern.subsets) {
                unsigned mapped = 0;
                for (unsigned i = 0; i < 4; ++i)
                    if ((subset >> i) & 1u) mapped |= 1u << place[i];
                auto found = std::find(subsets.begin(), subsets.end(), mapped);
                symmetry.subsetIndex.push_back(unsigned(found - subsets.begin()));
                if (found == subsets.end()) subsets.push_back(mapped);
            }
        } while (std::next_permutation(place + 1, place + 4));
        // Relabellings save placements, but not when the subsets they map to
        // need a tally of the fourth node's list that the pattern's own do not.
        auto tallies = [&](const std::vector<unsigned>& some) {
            return std::any_of(some.begin(), some.end(), [&](unsigned subset) {
                const SubsetPlan plan = _planFor(pattern, subset);
                return plan.source == Source::scan && plan.node == 3;
            });
        };
        bool tallied = tallies(subsets);
        if (tallied && !tallies(pattern.subsets)) {
            _symmetries[p].resize(1);  // the identity
            subsets = pattern.subsets;
            tallied = false;
        }
        // Once the fourth node's list is tallied anyway, the triangles on its
        // link to the third come with the tally, not from a search.
        for (unsigned subset : subsets) {
            _plans[p].push_back(_planFor(pattern, subset));
            if (tallied && _plans[p].back().source == Source::linkTriangles) _plans[p].back().source = Source::scan;
        }
        // A relabelling group of three nodes is made of swaps: a placement
        // comes first in id order when every swapped pair is in order.
        for (const Symmetry& symmetry : _symmetries[p]) {
            unsigned moved = 0;
            for (unsigned i = 1; i < 4; ++i) moved |= unsigned(symmetry.place[i] != i) << i;
            if (__builtin_popcount(moved) != 2) continue;
            if (moved == 6u) _secondBelowThird[p] = true;
            else _fourthAbove[p] |= moved & 7u;
        }
    }

    void _evaluate(unsigned p) {
        const std::vector<SubsetPlan>& plans = _plans[p];
        uint64_t outside[16];
        _fourthTallied = false;
        for (size_t s = 0; s < plans.size(); ++s)
            outside[s] = _common(plans[s]) - plans[s].insideLinked;
        for (const FlatTerm& term : _programs[p]) {
            uint64_t product = uint64_t(term.sign);
            for (unsigned f = 0; f < term.factors; ++f) product *= outside[term.subsetIndex[f]];
            _row[term.orbit] += product;
        }
    }

    // The terms of all equations on pattern p, over all its relabellings,
    // as one flat list: the hot loop then follows no pointers.
    void _buildProgram(unsigned p) {
        const std::vector<Symmetry>& symmetries = _symmetries[p];
        std::vector<FlatTerm>& program = _programs[p];
        for (size_t k = 0; k < std::max<size_t>(symmetries.size(), 1); ++k) {
            const unsigned* index = symmetries.empty() ? _identity : symmetries[k].subsetIndex.data();
            for (const OrbitEquation* equation : _equationsOfPattern[p])
                for (const PickTerm& term : equation->terms) {
                    // A pick has at most one block per attachment, and a pattern keeps the root.
                    FlatTerm flat{term.sign, uint8_t(equation->orbit), uint8_t(term.subsetIndexes.size()), {}};
                    std::transform(term.subsetIndexes.begin(), term.subsetIndexes.end(), flat.subsetIndex,
                                   [&](unsigned s) { return uint8_t(index[s]); });
                    std::sort(flat.subsetIndex, flat.subsetIndex + flat.factors);
                    auto same = std::find_if(program.begin(), program.end(), [&](const FlatTerm& other) {
                        return other.orbit == flat.orbit && other.factors == flat.factors &&
                               std::equal(flat.subsetIndex, flat.subsetIndex + flat.factors, other.subsetIndex);
                    });
                    if (same == program.end()) program.push_back(flat);
                    else same->sign += flat.sign;
                }
        }
        auto cancelled = [](const FlatTerm& term) { return term.sign == 0; };
        program.erase(std::remove_if(program.begin(), program.end(), cancelled), program.end());
    }

    const UndirectedGraph& _graph;
    const std::vector<uint32_t>& _trianglesAtLink;
    const LinkMoments& _linkMoments;
    const OrbitEquations& _equations;
    // A relabelling of a pattern's nodes that keeps its links: node i goes to
    // place[i], and the pattern's subset s to subset subsetIndex[s] of _subsets.
    struct Symmetry {
        unsigned place[4];
        std::vector<unsigned> subsetIndex;
    };
    std::vector<std::vector<Symmetry>> _symmetries;  // per four-node pattern, the identity first
    std::vector<std::vector<unsigned>> _subsets;     // per pattern: its subsets, then those they map to
    std::vector<std::vector<SubsetPlan>> _plans;     // per pattern, per entry of _subsets
    // sign times the product of the outside counts of the subsets listed, added to orbit's value.
    struct FlatTerm {
        int64_t sign;
        uint8_t orbit;
        uint8_t factors;
        uint8_t subsetIndex[kMaxGraphletNodes - 1];
    };
    std::vector<std::vector<FlatTerm>> _programs;    // per pattern
    OpenPattern _open[2];
    unsigned _identity[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    std::vector<uint8_t> _linkBits;
    std::vector<uint32_t> _shared[2];
    std::vector<uint32_t> _touched[2];
    std::vector<std::vector<const OrbitEquation*>> _equationsOfPattern;
    int _patternByMask[kMaxGraphletNodes][kPairMasks];
    std::vector<unsigned> _completions[8];  // 4-node patterns by their first three nodes' mask
    // Per 4-node pattern, the orders that its relabellings leave first:
    // nodes 1 and 2 in id order, and the fourth above the nodes of the mask.
    std::vector<bool> _secondBelowThird;
    std::vector<uint8_t> _fourthAbove;
    unsigned _fourthFrom = 0;
    uint64_t _fourthEntry = 0;  // the fourth node's entry in its source's list
    // Neighbours of the fourth placed node by their link bits to the first three.
    uint64_t _fourthTally[8] = {};
    bool _fourthTallied = false;
    unsigned _cachedSubsets = 0;
    uint64_t _cache[8] = {};
    uint32_t _placed[kMaxGraphletNodes] = {};
    alignas(64) uint64_t _sums[kOrbitCount] = {};
    uint64_t* _row = nullptr;
};

// Workspaces outlive jobs: one per worker at most is built, so a job neither
// repeats the setup nor starts on cold tables.
class WorkspaceShelf {
public:
    WorkspaceShelf(const UndirectedGraph& graph, const std::vector<uint32_t>& trianglesAtLink,
                   const LinkMoments& linkMoments)
        : _graph(graph), _trianglesAtLink(trianglesAtLink), _linkMoments(linkMoments) {}

    std::unique_ptr<NodeWorkspace> take() {
        {
            std::lock_guard<Lockable> hold(_lock);
            if (!_idle.empty()) {
                std::unique_ptr<NodeWorkspace> workspace = std::move(_idle.back());
                _idle.pop_back();
                return workspace;
            }
        }
        return std::make_unique<NodeWorkspace>(_graph, _trianglesAtLink, _linkMoments);
    }

    void giveBack(std::unique_ptr<NodeWorkspace> workspace) {
        std::lock_guard<Lockable> hold(_lock);
        _idle.push_back(std::move(workspace));
    }

private:
    const UndirectedGraph& _graph;
    const std::vector<uint32_t>& _trianglesAtLink;
    const LinkMoments& _linkMoments;
    Lockable _lock;  // guards _idle
    std::vector<std::unique_ptr<NodeWorkspace>> _idle;
};

struct CountContext {
    WorkspaceShelf* shelf;
    OrbitCounts* counts;
    const OrbitCounter::JobDone* jobDone;
    Lockable jobDoneLock;
};

void countJob(NodeWorkspace& workspace, const std::vector<uint32_t>& nodes, OrbitCounts& counts) {
    for (uint32_t node : nodes) workspace.count(node, counts.row(node));
}

void _CountOrbits_MT(MTRand&, void* job, void* contextArg, void*) {
    CountContext& context = *static_cast<CountContext*>(contextArg);
    std::unique_ptr<NodeWorkspace> workspace = context.shelf->take();
    countJob(*workspace, *static_cast<const std::vector<uint32_t>*>(job), *context.counts);
    context.shelf->giveBack(std::move(workspace));
    if (*context.jobDone) {
        context.jobDoneLock.lock();
        (*context.jobDone)();
        context.jobDoneLock.unlock();
    }
}

// Per neighbour entry (a link seen from one end), the triangles on the link.
std::vector<uint32_t> countTrianglesAtLinks(const UndirectedGraph& graph) {
    std::vector<uint32_t> triangles(graph.entryCount(), 0);
    std::vector<uint8_t> isNeighbour(graph.nodeCount(), 0);
    for (uint32_t node = 0; node < graph.nodeCount(); ++node) {
        for (const uint32_t* y = graph.neighboursBegin(node); y != graph.neighboursEnd(node); ++y) isNeighbour[*y] = 1;
        for (const uint32_t* y = graph.neighboursBegin(node); y != graph.neighboursEnd(node); ++y) {
            uint32_t shared = 0;
            for (const uint32_t* z = graph.neighboursBegin(*y); z != graph.neighboursEnd(*y); ++z) shared += isNeighbour[*z];
            triangles[graph.entryIndex(y)] = shared;
        }
        for (const uint32_t* y = graph.neighboursBegin(node); y != graph.neighboursEnd(node); ++y) isNeighbour[*y] = 0;
    }
    return triangles;
}

}  // namespace

OrbitCounter::OrbitCounter(const UndirectedGraph& graph)
    : _graph(graph), _trianglesAtLink(countTrianglesAtLinks(graph)), _linkMoments(graph, _trianglesAtLink) {
    // Work per node follows the walks of three links from it, and the third
    // nodes drawn from its own list for each second; the costliest nodes go
    // first and alone, so no job is left running long after the others.
    const uint32_t n = graph.nodeCount();
    std::vector<uint64_t> walksOfTwo(n, 0);
    for (uint32_t node = 0; node < n; ++node)
        for (const uint32_t* y = graph.neighboursBegin(node); y != graph.neighboursEnd(node); ++y)
            walksOfTwo[node] += graph.degree(*y);
    std::vector<uint64_t> work(n, 1);
    uint64_t total = 0;
    for (uint32_t node = 0; node < n; ++node) {
        work[node] += uint64_t(graph.degree(node)) * graph.degree(node);
        for (const uint32_t* y = graph.neighboursBegin(node); y != graph.neighboursEnd(node); ++y)
            work[node] += walksOfTwo[*y];
        total += work[node];
    }
    std::vector<uint32_t> order(n);
    for (uint32_t node = 0; node < n; ++node) order[node] = node;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return work[a] > work[b]; });
    const uint64_t target = total / 256 + 1;
    uint64_t filled = target;
    for (uint32_t node : order) {
        if (filled >= target) {
            _jobs.emplace_back();
            filled = 0;
        }
        _jobs.back().push_back(node);
        filled += work[node];
    }
}

OrbitCounts OrbitCounter::count(ThreadPool* pool, const JobDone& jobDone) const {
    OrbitCounts counts(_graph.nodeCount());
    OrbitEquations::instance();  // built here, not raced for by the jobs
    WorkspaceShelf shelf(_graph, _trianglesAtLink, _linkMoments);
    if (!pool || pool->workerCount() == 0) {
        std::unique_ptr<NodeWorkspace> workspace = shelf.take();
        for (const std::vector<uint32_t>& job : _jobs) {
            countJob(*workspace, job, counts);
            if (jobDone) jobDone();
        }
        return counts;
    }
    CountContext context;
    context.shelf = &shelf;
    context.counts = &counts;
    context.jobDone = &jobDone;
    pool->assertIdle();
    {
        std::lock_guard<ThreadPool> hold(*pool);
        for (const std::vector<uint32_t>& job : _jobs)
            pool->addJobUnsafe(_CountOrbits_MT, const_cast<std::vector<uint32_t>*>(&job), &context, nullptr);
    }
    pool->waitUntilEmpty();
    return counts;
}

void OrbitCounter::countNode(const UndirectedGraph& graph, uint32_t node, uint64_t* row) {
    const std::vector<uint32_t> trianglesAtLink = countTrianglesAtLinks(graph);
    const LinkMoments linkMoments(graph, trianglesAtLink);
    NodeWorkspace workspace(graph, trianglesAtLink, linkMoments);
    workspace.count(node, row);
}
