#include "graphlets/OrbitCounter.h"

#include <algorithm>

#include "graphlets/OrbitEquations.h"
#include "threads/Lockable.h"
#include "threads/ThreadPool.h"

namespace {

// Scratch for the nodes of one job. While a pattern is placed, bit i of
// _linkBits[v] says that v neighbours the node placed as pattern node i
// (i < 3), and _shared[i][v] counts the neighbours v shares with it (i < 2),
// so the checks and most counts of a placement are table reads.
class NodeWorkspace {
public:
    explicit NodeWorkspace(const UndirectedGraph& graph)
        : _graph(graph),
          _equations(OrbitEquations::instance()),
          _linkBits(graph.nodeCount(), 0),
          _equationsOfPattern(_equations.patterns().size()) {
        for (unsigned level = 0; level < 2; ++level) _shared[level].assign(graph.nodeCount(), 0);
        for (const OrbitEquation& equation : _equations.equations())
            _equationsOfPattern[equation.pattern].push_back(&equation);
    }

    void count(uint32_t root, uint64_t* row) {
        const std::vector<RootedPattern>& patterns = _equations.patterns();
        _row = row;
        std::fill(row, row + kOrbitCount, 0);
        _placed[0] = root;
        _enter(0);
        for (unsigned p = 0; p < patterns.size(); ++p)
            if (patterns[p].nodes == 1) _evaluate(p);
        for (const uint32_t* a = _graph.neighboursBegin(root); a != _graph.neighboursEnd(root); ++a) {
            _placed[1] = *a;
            _enter(1);
            for (unsigned p = 0; p < patterns.size(); ++p) {
                if (patterns[p].nodes == 1) continue;
                _pattern = p;
                _place(2);
            }
            _leave(1);
        }
        _leave(0);
        _equations.solve(row);
    }

private:
    // Marks the neighbours of the node just placed as pattern node level.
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

    bool _linked(unsigned i, uint32_t node) const {
        return i < 3 ? (_linkBits[node] >> i) & 1u : _graph.linked(_placed[i], node);
    }

    // Places pattern node i on every fitting graph node, growing from its
    // placed neighbour of least degree.
    void _place(unsigned i) {
        const RootedPattern& pattern = _equations.patterns()[_pattern];
        if (i == pattern.nodes) {
            _evaluate(_pattern);
            return;
        }
        unsigned from = kMaxGraphletNodes;
        for (unsigned j = 0; j < i; ++j)
            if (maskLinks(pattern.mask, i, j) &&
                (from == kMaxGraphletNodes || _graph.degree(_placed[j]) < _graph.degree(_placed[from])))
                from = j;
        const bool marks = i == 2 && pattern.nodes == 4;
        for (const uint32_t* c = _graph.neighboursBegin(_placed[from]); c != _graph.neighboursEnd(_placed[from]); ++c) {
            bool fits = true;
            for (unsigned j = 0; fits && j < i; ++j)
                fits = _placed[j] != *c && (j == from || _linked(j, *c) == maskLinks(pattern.mask, i, j));
            if (!fits) continue;
            _placed[i] = *c;
            if (marks) _enter(2);
            _place(i + 1);
            if (marks) _leave(2);
        }
    }

    // Nodes outside the placement linked to every placed node of the subset.
    uint64_t _outsideCommon(unsigned nodes, unsigned subset, unsigned insideLinked) const {
        const unsigned size = unsigned(__builtin_popcount(subset));
        const unsigned first = unsigned(__builtin_ctz(subset));
        const unsigned last = unsigned(31 - __builtin_clz(subset));
        uint64_t common = 0;
        if (size == 1) {
            common = _graph.degree(_placed[first]);
        } else if (size == 2 && first < 2) {
            common = _shared[first][_placed[last]];
        } else {
            // Scan the last pattern node, which has no link bits, or else the smallest list.
            unsigned scan = last;
            if (last < 3 && last + 1 < nodes)
                for (unsigned i = first; i < nodes; ++i)
                    if (((subset >> i) & 1u) && _graph.degree(_placed[i]) < _graph.degree(_placed[scan])) scan = i;
            const unsigned others = subset & ~(1u << scan);
            for (const uint32_t* y = _graph.neighboursBegin(_placed[scan]); y != _graph.neighboursEnd(_placed[scan]); ++y)
                common += (_linkBits[*y] & others) == others;
        }
        return common - insideLinked;
    }

    void _evaluate(unsigned p) {
        const RootedPattern& pattern = _equations.patterns()[p];
        uint64_t outside[16];
        for (size_t s = 0; s < pattern.subsets.size(); ++s)
            outside[s] = _outsideCommon(pattern.nodes, pattern.subsets[s], pattern.insideLinked[s]);
        for (const OrbitEquation* equation : _equationsOfPattern[p]) {
            uint64_t value = 0;
            for (const PickTerm& term : equation->terms) {
                uint64_t product = uint64_t(term.sign);
                for (unsigned s : term.subsetIndexes) product *= outside[s];
                value += product;
            }
            _row[equation->orbit] += value;
        }
    }

    const UndirectedGraph& _graph;
    const OrbitEquations& _equations;
    std::vector<uint8_t> _linkBits;
    std::vector<uint32_t> _shared[2];
    std::vector<uint32_t> _touched[2];
    std::vector<std::vector<const OrbitEquation*>> _equationsOfPattern;
    unsigned _pattern = 0;
    uint32_t _placed[kMaxGraphletNodes] = {};
    uint64_t* _row = nullptr;
};

struct CountContext {
    const UndirectedGraph* graph;
    OrbitCounts* counts;
    const OrbitCounter::JobDone* jobDone;
    Lockable jobDoneLock;
};

void countJob(const UndirectedGraph& graph, const std::vector<uint32_t>& nodes, OrbitCounts& counts) {
    NodeWorkspace workspace(graph);
    for (uint32_t node : nodes) workspace.count(node, counts.row(node));
}

void _CountOrbits_MT(MTRand&, void* job, void* contextArg, void*) {
    CountContext& context = *static_cast<CountContext*>(contextArg);
    countJob(*context.graph, *static_cast<const std::vector<uint32_t>*>(job), *context.counts);
    if (*context.jobDone) {
        context.jobDoneLock.lock();
        (*context.jobDone)();
        context.jobDoneLock.unlock();
    }
}

}  // namespace

OrbitCounter::OrbitCounter(const UndirectedGraph& graph) : _graph(graph) {
    // Work per node grows with the degrees around it; the costliest nodes go
    // first and alone, so no job is left running long after the others.
    const uint32_t n = graph.nodeCount();
    std::vector<uint64_t> work(n, 1);
    uint64_t total = 0;
    for (uint32_t node = 0; node < n; ++node) {
        for (const uint32_t* y = graph.neighboursBegin(node); y != graph.neighboursEnd(node); ++y)
            work[node] += uint64_t(graph.degree(*y)) * graph.degree(node);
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
    if (!pool || pool->workerCount() == 0) {
        for (const std::vector<uint32_t>& job : _jobs) {
            countJob(_graph, job, counts);
            if (jobDone) jobDone();
        }
        return counts;
    }
    CountContext context;
    context.graph = &_graph;
    context.counts = &counts;
    context.jobDone = &jobDone;
    pool->assertIdle();
    pool->lock();
    for (const std::vector<uint32_t>& job : _jobs)
        pool->addJobUnsafe(_CountOrbits_MT, const_cast<std::vector<uint32_t>*>(&job), &context, nullptr);
    pool->unlock();
    pool->waitUntilEmpty();
    return counts;
}

void OrbitCounter::countNode(const UndirectedGraph& graph, uint32_t node, uint64_t* row) {
    NodeWorkspace workspace(graph);
    workspace.count(node, row);
}
