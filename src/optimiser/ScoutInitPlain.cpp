/*
 * Builds a scout's starting mapping in three passes over the free positions: shuffle, pair nodes
 * with reference slots, then move each node to its best later slot.
 */
#include "optimiser/ScoutInit.h"

#include "optimiser/Mutators.h"
#include "precalc/DataHolder.h"
#include "agent/Agent.h"
#include "threads/MTRand.h"

namespace ScoutInit {

// Step by step as the heuristic is defined: every fix-up exchange and a scan
// of every later slot per node.
void plainGreedyPlacement(Agent& agent, MTRand& rng) {
    const DataHolder& holder = agent.holder();
    const NodeMapping& reference = agent.refMapping();
    agent.editMapping([&](NodeMapping& mapping) {
        const uint32_t positions = uint32_t(mapping.size());
        const uint32_t firstFree = holder.firstNotPrematched();
        if (positions > firstFree)
            for (uint32_t i = firstFree; i < positions; ++i)
                mapping.swapPositions(i, firstFree + rng.drawUpTo(positions - firstFree - 1));
        for (uint32_t j = firstFree; j < positions; ++j) {
            const bool hasNode = mapping.ids[j] != 0;
            const bool hasReference = reference.ids[j] != 0;
            if (hasNode == hasReference)
                continue;
            // No break after a hit: with slot j empty and nodes 7, 8, 9 past the reference nodes,
            // j ends with 9 and those positions hold 0, 7, 8.
            for (uint32_t k = j; k < positions; ++k)
                if ((mapping.ids[k] == 0) == hasNode && (reference.ids[k] == 0) == hasReference)
                    mapping.swapPositions(j, k);
        }
        // Passing positions as the skip excludes no slot, and i as the fallback leaves a node in
        // place when nothing wins.
        for (uint32_t i = firstFree; i < positions; ++i)
            if (mapping.ids[i] != 0)
                mapping.swapPositions(i, Mutators::scanBestSlot(holder, reference, mapping.ids[i], i, positions, positions, i));
    });
}

}  // namespace ScoutInit
