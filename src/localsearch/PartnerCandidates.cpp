/*
 * Ranks, for a variable node, the reference nodes by graphlet distance and stores the ids of the
 * nearest in one flat table that of() indexes by node id.
 */
#include "localsearch/PartnerCandidates.h"

#include <algorithm>
#include <utility>

#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"

void PartnerCandidates::build(const DataHolder& holder, unsigned count) {
    const unsigned v = holder.settings().varGroup;
    const uint32_t varCount = holder.maxNodeId(v), refCount = holder.maxNodeId(1 - v);
    _count = std::min(count, refCount);
    // With 3 candidates, node 2 owns slots 6 to 8; the extra row keeps ids 1-based.
    _ids.assign(size_t(varCount + 1) * _count, 0);
    if (_count == 0)
        return;
    std::vector<std::pair<double, uint32_t>> row(refCount);
    for (uint32_t a = 1; a <= varCount; ++a) {
        for (uint32_t z = 1; z <= refCount; ++z)
            row[z - 1] = {holder.pairScores().graphlet(a, z), z};
        std::partial_sort(row.begin(), row.begin() + _count, row.end());
        uint32_t* out = _ids.data() + size_t(a) * _count;
        for (unsigned k = 0; k < _count; ++k)
            out[k] = row[k].second;
    }
}
