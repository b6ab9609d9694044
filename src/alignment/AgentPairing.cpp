/*
 * Converts both ways between an agent's mapping, indexed by position, and pairs of group-0 and
 * group-1 ids. Either group can be the variable one, so each direction swaps the two ids when
 * varGroup is not 0. Building a mapping fills fixed places first and then fits the remaining
 * variable nodes around them.
 */
#include "alignment/AgentPairing.h"

#include "input/ProteinHolder.h"
#include "precalc/BestSlot.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"

namespace AgentPairing {

IdPairing ofAgent(const Agent& agent) {
    const bool varIsGroup0 = agent.settings().varGroup == 0;
    // Indexed by group-0 id; ids start at 1, so entry 0 is unused and a value of 0 means unpaired.
    IdPairing pairing(agent.holder().proteins()->nodesById[0].size() + 1, 0);
    for (size_t p = 0; p < agent.mapping().size(); ++p) {
        const uint32_t varId = agent.mapping().ids[p], refId = agent.refMapping().ids[p];
        if (varId == 0 || refId == 0) continue;
        if (varIsGroup0) pairing[varId] = refId;
        else pairing[refId] = varId;
    }
    return pairing;
}

NodeMapping mappingOf(const DataHolder& holder, const std::vector<ListedPair>& pairs, bool complete) {
    const NodeMapping& defaults = holder.varMapping();
    const size_t positions = defaults.size();
    const bool varIsGroup0 = holder.settings().varGroup == 0;
    NodeMapping mapping;
    mapping.ids.assign(positions, 0);
    std::vector<uint8_t> placed(positions + 1, 0);  // by variable id
    auto place = [&](size_t position, uint32_t varId) {
        mapping.ids[position] = varId;
        placed[varId] = 1;
    };

    // Position p holds the reference node of id p + 1; prematched pairs share ids.
    for (size_t p = 0; p < holder.firstNotPrematched(); ++p) place(p, uint32_t(p + 1));
    for (const ListedPair& pair : pairs) {
        const uint32_t varId = varIsGroup0 ? pair.id0 : pair.id1;
        const uint32_t refId = varIsGroup0 ? pair.id1 : pair.id0;
        // Reference id 7 stands at position 6. A listed prematched pair just repeats the placement
        // made above.
        place(refId - 1, varId);
    }

    size_t nextBesideNothing = 0;
    while (nextBesideNothing < positions && holder.refMapping().ids[nextBesideNothing] != 0) ++nextBesideNothing;
    // Leftovers go in default order, and each placement takes its slot away from later ones.
    for (size_t p = 0; p < positions; ++p) {
        const uint32_t varId = defaults.ids[p];
        if (varId == 0 || placed[varId]) continue;
        size_t slot = complete ? bestSlot(holder, holder.refMapping(), varId, holder.firstNotPrematched(), positions,
                                          positions, [&](size_t j) { return mapping.ids[j] == 0; })
                               : positions;
        // Without a slot, the node takes the next empty position beside nothing; the cursor never
        // moves back, since filled positions stay filled.
        if (slot == positions) {
            while (mapping.ids[nextBesideNothing] != 0) ++nextBesideNothing;
            slot = nextBesideNothing;
        }
        place(slot, varId);
    }
    return mapping;
}

}  // namespace AgentPairing
