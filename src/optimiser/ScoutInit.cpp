#include "optimiser/ScoutInit.h"

#include <algorithm>
#include <vector>

#include "optimiser/Mutators.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"
#include "threads/MTRand.h"

// Scouts rearrange the whole mapping, so they exchange positions of the bare
// mapping and mark the agent stale once at the end, not around every exchange.
//
// The reference mapping holds its nodes at positions 0 .. n(r) - 1 and
// nothing beyond (reference id p + 1 at position p); the fast placement
// relies on that layout.
namespace ScoutInit {

namespace {

void shuffleFreePositions(NodeMapping& mapping, uint32_t firstFree, MTRand& rng) {
    const uint32_t positions = uint32_t(mapping.size());
    if (positions <= firstFree)
        return;
    // Each position trades with any free position, not only with the rest.
    const uint32_t lastOffset = positions - firstFree - 1;
    for (uint32_t i = firstFree; i < positions; ++i)
        mapping.swapPositions(i, firstFree + rng.drawUpTo(lastOffset));
}

// Every free reference slot without a node takes one from the positions
// beyond the reference slots, as the plain fix-up's chains of exchanges do:
// the k-th empty slot gets the node of the k-th last such position, and the
// nodes left there move down by as many positions as slots were filled.
void pairWithReferenceSlots(NodeMapping& mapping, uint32_t firstFree, uint32_t referenceSlots) {
    const uint32_t positions = uint32_t(mapping.size());
    std::vector<uint32_t> beyond;  // positions past the reference slots holding a node
    for (uint32_t k = std::max(firstFree, referenceSlots); k < positions; ++k)
        if (mapping.ids[k] != 0)
            beyond.push_back(k);
    const size_t held = beyond.size();
    std::vector<uint32_t> ids(held);
    for (size_t t = 0; t < held; ++t)
        ids[t] = mapping.ids[beyond[t]];
    size_t filled = 0;
    for (uint32_t j = firstFree; j < referenceSlots && filled < held; ++j) {
        if (mapping.ids[j] != 0)
            continue;
        mapping.ids[j] = ids[held - 1 - filled];
        ++filled;
    }
    for (size_t t = 0; t < held; ++t)
        mapping.ids[beyond[t]] = t < filled ? 0 : ids[t - filled];
}

}  // namespace

void randomShuffle(Agent& agent, MTRand& rng) {
    const uint32_t firstFree = agent.holder().firstNotPrematched();
    agent.editMapping([&](NodeMapping& mapping) { shuffleFreePositions(mapping, firstFree, rng); });
}

void greedyPlacement(Agent& agent, MTRand& rng) {
    const DataHolder& holder = agent.holder();
    agent.editMapping([&](NodeMapping& mapping) {
        const uint32_t firstFree = holder.firstNotPrematched();
        shuffleFreePositions(mapping, firstFree, rng);
        const uint32_t positions = uint32_t(mapping.size());
        const uint32_t referenceSlots = holder.maxNodeId(1 - holder.settings().varGroup);
        pairWithReferenceSlots(mapping, firstFree, referenceSlots);

        const PairCandidates& candidates = holder.graphletCandidates();
        // Past the reference slots no position can win, so nodes there stay.
        for (uint32_t i = firstFree; i < referenceSlots && i < positions; ++i) {
            const uint32_t varId = mapping.ids[i];
            if (varId == 0)
                continue;
            // Slots before i are settled; a listed reference id r sits at r - 1.
            const uint32_t* candidate = candidates.begin(varId);
            const uint32_t* const end = candidates.end(varId);
            while (candidate != end && *candidate - 1 < i)
                ++candidate;
            uint32_t best = i;
            if (candidate != end)
                best = *candidate - 1;
            else if (!candidates.complete(varId))
                best = Mutators::scanBestSlot(holder, agent.refMapping(), varId, i, referenceSlots, positions, i);
            mapping.swapPositions(i, best);
        }
    });
}

}  // namespace ScoutInit
