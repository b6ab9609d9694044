#include "graphlets/OrbitCounter.h"

#include <algorithm>

#include "graphlets/OrbitEquations.h"
#include "threads/Lockable.h"
#include "threads/ThreadPool.h"

namespace {

// Scratch for the nodes of one job: which nodes neighbour the current root,
// and how many neighbours each node shares with it.
class NodeWorkspace {
public:
    explicit NodeWorkspace(const UndirectedGraph& graph)
        : _graph(graph),
          _equations(OrbitEquations::instance()),
          _isRootNeighbour(graph.nodeCount(), 0),
          _sharedWithRoot(graph.nodeCount(), 0),
          _equationsOfPattern(_equations.patterns().size()) {
        for (const OrbitEquation& equation : _equations.equations())
            _equationsOfPattern[equation.pattern].push_back(&equation);
    }

    void count(uint32_t root, uint64_t* row) {
        _row = row;
        std::fill(row, row + kOrbitCount, 0);
        _markRoot(root);
        _placed[0] = root;
        for (unsigned p = 0; p < _equations.patterns().size(); ++p) {
            _pattern = &_equations.patterns()[p];
            _patternEquations = &_equationsOfPattern[p];
            _place(1);
        }
        _unmarkRoot(root);
        _equations.solve(row);
    }

private:
    void _markRoot(uint32_t root) {
        for (const uint32_t* y = _graph.neighboursBegin(root); y != _graph.neighboursEnd(root); ++y) {
            _isRootNeighbour[*y] = 1;
            for (const uint32_t* z = _graph.neighboursBegin(*y); z != _graph.neighboursEnd(*y); ++z) {
                if (*z == root) continue;
                if (_sharedWithRoot[*z]++ == 0) _touched.push_back(*z);
            }
        }
    }

    void _unmarkRoot(uint32_t root) {
        for (const uint32_t* y = _graph.neighboursBegin(root); y != _graph.neighboursEnd(root); ++y)
            _isRootNeighbour[*y] = 0;
        for (uint32_t z : _touched) _sharedWithRoot[z] = 0;
        _touched.clear();
    }

    bool _linked(unsigned i, uint32_t node) const {
        return i == 0 ? _isRootNeighbour[node] != 0 : _graph.linked(_placed[i], node);
    }

    // Places pattern node i on every fitting graph node, growing from its
    // placed neighbour of least degree.
    void _place(unsigned i) {
        const RootedPattern& pattern = *_pattern;
        if (i == pattern.nodes) {
            _evaluate();
            return;
        }
        unsigned from = kMaxGraphletNodes;
        for (unsigned j = 0; j < i; ++j)
            if (maskLinks(pattern.mask, i, j) &&
                (from == kMaxGraphletNodes || _graph.degree(_placed[j]) < _graph.degree(_placed[from])))
                from = j;
        for (const uint32_t* c = _graph.neighboursBegin(_placed[from]); c != _graph.neighboursEnd(_placed[from]); ++c) {
            bool fits = true;
            for (unsigned j = 0; fits && j < i; ++j)
                fits = _placed[j] != *c && (j == from || _linked(j, *c) == maskLinks(pattern.mask, i, j));
            if (!fits) continue;
            _placed[i] = *c;
            _place(i + 1);
        }
    }

    // Nodes outside the placement linked to every placed node of the subset.
    uint64_t _outsideCommon(unsigned subset, unsigned insideLinked) const {
        const unsigned size = unsigned(__builtin_popcount(subset));
        uint64_t common;
        if (size == 1) {
            common = _graph.degree(_placed[__builtin_ctz(subset)]);
        } else if (size == 2 && (subset & 1u)) {
            common = _sharedWithRoot[_placed[31 - __builtin_clz(subset)]];
        } else if (size == 2) {
            common = _graph.commonNeighbours(_placed[__builtin_ctz(subset)], _placed[31 - __builtin_clz(subset)]);
        } else {
            unsigned scan = unsigned(__builtin_ctz(subset));
            for (unsigned i = 0; i < _pattern->nodes; ++i)
                if (((subset >> i) & 1u) && _graph.degree(_placed[i]) < _graph.degree(_placed[scan])) scan = i;
            common = 0;
            for (const uint32_t* y = _graph.neighboursBegin(_placed[scan]); y != _graph.neighboursEnd(_placed[scan]); ++y) {
                bool all = true;
                for (unsigned i = 0; all && i < _pattern->nodes; ++i)
                    if (i != scan && ((subset >> i) & 1u)) all = _linked(i, *y);
                common += all;
            }
        }
        return common - insideLinked;
    }

    void _evaluate() {
        const RootedPattern& pattern = *_pattern;
        uint64_t outside[16];
        for (size_t s = 0; s < pattern.subsets.size(); ++s)
            outside[s] = _outsideCommon(pattern.subsets[s], pattern.insideLinked[s]);
        for (const OrbitEquation* equation : *_patternEquations) {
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
    std::vector<uint8_t> _isRootNeighbour;
    std::vector<uint32_t> _sharedWithRoot;
    std::vector<uint32_t> _touched;
    std::vector<std::vector<const OrbitEquation*>> _equationsOfPattern;
    const RootedPattern* _pattern = nullptr;
    const std::vector<const OrbitEquation*>* _patternEquations = nullptr;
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
