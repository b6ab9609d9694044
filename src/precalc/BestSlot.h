#pragma once
// Where a variable node goes when a search puts it beside the reference node
// it pairs best with: one rule for the mutation operators and for the
// alignment files that leave nodes unpaired.
#include <cstddef>
#include <cstdint>

#include "precalc/DataHolder.h"
#include "precalc/NodeMapping.h"

// The position in [from, to) whose reference node pairs best with varId by
// the graphlet score, ties to the later one, values above 1.0 never winning;
// `none` when nothing wins. Positions without a reference node, and those
// `usable` refuses, are passed over.
template <typename Usable>
size_t bestSlot(const DataHolder& holder, const NodeMapping& reference, uint32_t varId, size_t from, size_t to,
                size_t none, Usable usable) {
    size_t best = none;
    double bestValue = 1.0;
    for (size_t j = from; j < to; ++j) {
        if (reference.ids[j] == 0 || !usable(j))
            continue;
        const double value = holder.pairScores().graphlet(varId, reference.ids[j]);
        if (bestValue >= value) {
            best = j;
            bestValue = value;
        }
    }
    return best;
}
