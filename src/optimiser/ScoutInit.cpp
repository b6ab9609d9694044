#include "optimiser/ScoutInit.h"

#include "optimiser/Mutators.h"
#include "precalc/DataHolder.h"
#include "shared/Agent.h"
#include "threads/MTRand.h"

// Scouts rearrange the whole mapping, so they exchange positions of the bare
// mapping and mark the agent stale once at the end, not around every exchange.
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

}  // namespace

void randomShuffle(Agent& agent, MTRand& rng) {
    shuffleFreePositions(agent._mapping, agent._holder->firstNotPrematched, rng);
    agent.makeDirty();
}

void greedyPlacement(Agent& agent, MTRand& rng) {
    const DataHolder& holder = *agent._holder;
    NodeMapping& mapping = agent._mapping;
    shuffleFreePositions(mapping, holder.firstNotPrematched, rng);
    const NodeMapping& reference = agent._refMapping;
    const uint32_t positions = uint32_t(mapping.size());
    const uint32_t firstFree = holder.firstNotPrematched;

    // Move nodes off positions without a reference node, and fill reference
    // positions without a node from those.
    for (uint32_t j = firstFree; j < positions; ++j) {
        const bool hasNode = mapping.node[j] != nullptr;
        const bool hasReference = reference.node[j] != nullptr;
        if (hasNode && !hasReference) {
            // Only the first swap moves a node; later ones would exchange two
            // empty positions.
            for (uint32_t k = j; k < positions; ++k) {
                if (!mapping.node[k] && reference.node[k]) {
                    mapping.swapPositions(j, k);
                    break;
                }
            }
        } else if (!hasNode && hasReference) {
            for (uint32_t k = j; k < positions; ++k)
                if (mapping.node[k] && !reference.node[k])
                    mapping.swapPositions(j, k);
        }
    }

    for (uint32_t i = firstFree; i < positions; ++i) {
        const uint32_t varId = mapping.ids[i];
        if (varId == 0)
            continue;
        uint32_t best = i;
        double bestValue = 1.0;
        for (uint32_t j = i; j < positions; ++j) {
            if (!reference.node[j])
                continue;
            const double value = Mutators::pairValue(holder, reference.ids[j], varId);
            if (bestValue >= value) {
                best = j;
                bestValue = value;
            }
        }
        mapping.swapPositions(i, best);
    }
    agent.makeDirty();
}

}  // namespace ScoutInit
