#include "precalc/PairCandidates.h"

#include <algorithm>

#include "base/ProgressBar.h"
#include "precalc/PairScores.h"
#include "threads/JobBatch.h"
#include "threads/ThreadPool.h"

namespace {

struct Candidate {
    double value;
    uint32_t refId;
};

// Better: lower value, or the same value and a higher id.
bool better(const Candidate& a, const Candidate& b) {
    return a.value < b.value || (a.value == b.value && a.refId > b.refId);
}

// Rows taken between two looks at the progress bar; each share of the
// variable ids goes through them on a thread of its own.
const uint64_t kRowsPerBlock = 64;

// The state of the pass over the rows: one bounded heap per variable id,
// worst entry on top. A variable id's entries depend on its own column
// only, so shares of the ids may be taken on different threads.
class CandidatePass {
public:
    CandidatePass(const PairScores& scores, uint32_t width)
        : _scores(scores),
          _heaps(size_t(width) * PairCandidates::kPerNode),
          _eligible(width, 0),
          _bound(width, 1.0),
          _row(width) {}

    // Takes the rows [firstRow, endRow), in rising ids, into the heaps of
    // the variable ids [firstVarId, endVarId).
    void scan(uint64_t firstRow, uint64_t endRow, uint32_t firstVarId, uint32_t endVarId);
    // The entries held for varId, best first, and how many ids were eligible.
    uint32_t sortedEntries(uint32_t varId, const Candidate*& entries);
    uint32_t eligible(uint32_t varId) const { return _eligible[varId]; }

private:
    static constexpr uint32_t kPerNode = PairCandidates::kPerNode;
    const PairScores& _scores;
    std::vector<Candidate> _heaps;
    std::vector<uint32_t> _eligible;
    // The value a node's entry must reach to enter its list: the worst one
    // held once the list is full. Rows come in rising ids, so a value equal
    // to it wins the tie; most values fail this one comparison.
    std::vector<double> _bound;
    // Each share writes and reads only its own ids' entries.
    std::vector<double> _row;
};

void CandidatePass::scan(uint64_t firstRow, uint64_t endRow, uint32_t firstVarId, uint32_t endVarId) {
    double* row = _row.data();
    for (uint64_t refId = firstRow; refId < endRow; ++refId) {
        _scores.graphletRow(uint32_t(refId), firstVarId, endVarId, row);
        for (uint32_t varId = firstVarId; varId < endVarId; ++varId) {
            const double value = row[varId];
            if (!(value <= _bound[varId])) {
                // Eligible still: the count tells whether the list holds all.
                if (value <= 1.0)
                    ++_eligible[varId];
                continue;
            }
            Candidate* heap = &_heaps[size_t(varId) * kPerNode];
            const Candidate entry{value, uint32_t(refId)};
            const uint32_t held = std::min(_eligible[varId]++, kPerNode);
            if (held < kPerNode) {
                heap[held] = entry;
                std::push_heap(heap, heap + held + 1, better);
            } else if (better(entry, heap[0])) {
                std::pop_heap(heap, heap + kPerNode, better);
                heap[kPerNode - 1] = entry;
                std::push_heap(heap, heap + kPerNode, better);
            }
            if (held + 1 >= kPerNode)
                _bound[varId] = heap[0].value;
        }
    }
}

uint32_t CandidatePass::sortedEntries(uint32_t varId, const Candidate*& entries) {
    const uint32_t held = std::min(_eligible[varId], kPerNode);
    Candidate* heap = &_heaps[size_t(varId) * kPerNode];
    std::sort(heap, heap + held, better);
    entries = heap;
    return held;
}

// One share of the variable ids over the rows of the current block.
struct Share {
    CandidatePass* pass;
    const uint64_t* block;  // first and end row
    uint32_t firstVarId, endVarId;
};

void scanShare_MT(MTRand&, void* job, void*, void*) {
    const Share& share = *static_cast<const Share*>(job);
    share.pass->scan(share.block[0], share.block[1], share.firstVarId, share.endVarId);
}

}  // namespace

void PairCandidates::build(const PairScores& scores, uint32_t firstFreeRefId, ThreadPool* pool) {
    const uint32_t width = scores.variableCount() + 1;
    const uint64_t height = uint64_t(scores.referenceCount()) + 1;
    _refIds.assign(size_t(width) * kPerNode, 0);
    _count.assign(width, 0);
    _complete.assign(width, 1);
    CandidatePass pass(scores, width);

    // A few shares per worker, so that one slowed by other work holds up
    // the block less; no more shares than ids.
    const uint32_t workers = pool ? uint32_t(pool->workerCount()) : 0;
    const uint32_t variables = width - 1;
    const uint32_t shareCount = std::max<uint32_t>(1, std::min<uint32_t>(variables, 4 * workers));
    uint64_t block[2] = {0, 0};
    std::vector<Share> shares(shareCount);
    JobBatch batch;
    for (uint32_t k = 0; k < shareCount; ++k) {
        shares[k] = {&pass, block, 1 + uint32_t(uint64_t(variables) * k / shareCount),
                     1 + uint32_t(uint64_t(variables) * (k + 1) / shareCount)};
        batch.add(scanShare_MT, &shares[k], nullptr, nullptr);
    }

    // Every pair's score is computed here once: on whole interactomes the
    // longest step before the search.
    const uint64_t firstRow = std::min<uint64_t>(height, uint64_t(firstFreeRefId) + 1);
    ProgressBar progress(unsigned(height - firstRow));
    for (block[0] = firstRow; block[0] < height; block[0] = block[1]) {
        block[1] = std::min(height, block[0] + kRowsPerBlock);
        if (pool)
            pool->run(batch);
        else
            pass.scan(block[0], block[1], 1, width);
        for (uint64_t row = block[0]; row < block[1]; ++row)
            progress.Step(false);
    }
    for (uint32_t varId = 1; varId < width; ++varId) {
        const Candidate* entries = nullptr;
        const uint32_t held = pass.sortedEntries(varId, entries);
        for (uint32_t k = 0; k < held; ++k)
            _refIds[size_t(varId) * kPerNode + k] = entries[k].refId;
        _count[varId] = uint8_t(held);
        _complete[varId] = pass.eligible(varId) <= kPerNode;
    }
}

void PairCandidates::clear() {
    std::vector<uint32_t>().swap(_refIds);
    std::vector<uint8_t>().swap(_count);
    std::vector<uint8_t>().swap(_complete);
}
