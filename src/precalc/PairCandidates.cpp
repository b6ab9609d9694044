#include "precalc/PairCandidates.h"

#include <algorithm>

#include "base/ProgressBar.h"
#include "precalc/PairScores.h"

namespace {

struct Candidate {
    double value;
    uint32_t refId;
};

// Better: lower value, or the same value and a higher id.
bool better(const Candidate& a, const Candidate& b) {
    return a.value < b.value || (a.value == b.value && a.refId > b.refId);
}

}  // namespace

void PairCandidates::build(const PairScores& scores, uint32_t firstFreeRefId) {
    const uint32_t width = scores.variableCount() + 1;
    const uint64_t height = uint64_t(scores.referenceCount()) + 1;
    _refIds.assign(size_t(width) * kPerNode, 0);
    _count.assign(width, 0);
    _complete.assign(width, 1);
    // One bounded heap per variable id, worst entry on top; the rows are
    // computed in order, one at a time.
    std::vector<Candidate> heaps(size_t(width) * kPerNode);
    std::vector<uint32_t> eligible(width, 0);
    // The value a node's entry must reach to enter its list: the worst one
    // held once the list is full. Rows come in rising ids, so a value equal
    // to it wins the tie; most values fail this one comparison.
    std::vector<double> bound(width, 1.0);
    std::vector<double> row(width);
    // Every pair's score is computed here once: on whole interactomes the
    // longest step before the search.
    ProgressBar progress(unsigned(height - std::min<uint64_t>(height, uint64_t(firstFreeRefId) + 1)));
    for (uint64_t refId = uint64_t(firstFreeRefId) + 1; refId < height; ++refId) {
        progress.Step(false);
        scores.graphletRow(uint32_t(refId), row.data());
        for (uint32_t varId = 1; varId < width; ++varId) {
            const double value = row[varId];
            if (!(value <= bound[varId])) {
                // Eligible still: the count tells whether the list holds all.
                if (value <= 1.0)
                    ++eligible[varId];
                continue;
            }
            Candidate* heap = &heaps[size_t(varId) * kPerNode];
            const Candidate entry{value, uint32_t(refId)};
            const uint32_t held = std::min(eligible[varId]++, kPerNode);
            if (held < kPerNode) {
                heap[held] = entry;
                std::push_heap(heap, heap + held + 1, better);
            } else if (better(entry, heap[0])) {
                std::pop_heap(heap, heap + kPerNode, better);
                heap[kPerNode - 1] = entry;
                std::push_heap(heap, heap + kPerNode, better);
            }
            if (held + 1 >= kPerNode)
                bound[varId] = heap[0].value;
        }
    }
    for (uint32_t varId = 1; varId < width; ++varId) {
        const uint32_t held = std::min(eligible[varId], kPerNode);
        Candidate* heap = &heaps[size_t(varId) * kPerNode];
        std::sort(heap, heap + held, better);
        for (uint32_t k = 0; k < held; ++k)
            _refIds[size_t(varId) * kPerNode + k] = heap[k].refId;
        _count[varId] = uint8_t(held);
        _complete[varId] = eligible[varId] <= kPerNode;
    }
}

void PairCandidates::clear() {
    std::vector<uint32_t>().swap(_refIds);
    std::vector<uint8_t>().swap(_count);
    std::vector<uint8_t>().swap(_complete);
}
