#include "objectives/G1Pairing.h"

#include <algorithm>

#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"

G1Pairing::G1Pairing(const DataHolder& holder, bool g1IsVariable)
    : _refCount(holder.maxNodeId(1 - holder.settings().varGroup)), _g1IsVariable(g1IsVariable) {}

void G1Pairing::pairAll(NodeMapping& mapping, unsigned fixed) const {
    const unsigned positions = unsigned(mapping.size());
    const unsigned head = std::min(_refCount, positions);
    // Either way lone variable nodes fill empty paired positions: G1 variable
    // runs out of lone nodes first, G1 reference of empty positions.
    unsigned paired = fixed, lone = head;
    while (true) {
        while (paired < head && mapping.ids[paired] != 0)
            ++paired;
        while (lone < positions && mapping.ids[lone] == 0)
            ++lone;
        if (paired >= head || lone >= positions)
            return;
        mapping.swapPositions(paired, lone);
    }
}
