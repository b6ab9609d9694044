#pragma once
// For every variable node, the reference nodes it pairs best with by the
// graphlet score, best first, so that a search for a node's best reference slot walks
// a short list instead of every slot. Order: lowest value first, then the
// highest reference id, since the searches that use it give ties to the
// later slot. Only values of at most 1.0 are listed (larger ones and NaN
// never win those searches), and only reference ids above a first free id.
#include <cstddef>
#include <cstdint>
#include <vector>

class PairScores;
class ThreadPool;

class PairCandidates {
public:
    // Enough that a node's list rarely runs out of slots still open to it.
    static constexpr uint32_t kPerNode = 32;

    // Lists, per variable id, the best reference ids above firstFreeRefId,
    // in one pass over the scores' rows that keeps kPerNode per node, with
    // shares of the variable ids on the workers of `pool` (null: on the
    // caller). The lists do not depend on the number of workers.
    void build(const PairScores& scores, uint32_t firstFreeRefId, ThreadPool* pool);
    void clear();

    // The listed reference ids of varId, best first.
    const uint32_t* begin(uint32_t varId) const { return &_refIds[size_t(varId) * kPerNode]; }
    const uint32_t* end(uint32_t varId) const { return begin(varId) + _count[varId]; }
    // True when the list holds every eligible reference id, so that an empty
    // walk means no slot wins; false when a walk that finds nothing must
    // fall back to a scan.
    bool complete(uint32_t varId) const { return _complete[varId] != 0; }

    uint64_t bytes() const { return _refIds.capacity() * sizeof(uint32_t) + _count.capacity() + _complete.capacity(); }

private:
    std::vector<uint32_t> _refIds;  // kPerNode entries per variable id
    std::vector<uint8_t> _count;    // listed entries per variable id
    std::vector<uint8_t> _complete;
};
