#pragma once
// Between an agent's mapping (positions of variable and reference nodes) and
// an alignment by group-0 and group-1 ids.
#include <vector>

#include "input/AlignmentFile.h"
#include "precalc/NodeMapping.h"
#include "input/IdPairing.h"

class Agent;
class DataHolder;

namespace AgentPairing {

// The pairs the agent's mapping holds, whichever group is the variable one.
IdPairing ofAgent(const Agent& agent);

// A mapping that puts each listed pair side by side, and each prematched
// protein beside its namesake. Unlisted variable proteins stand beside
// nothing, or, with `complete`, move to the free reference slot that pairs
// best with them by the heuristic scouts' rule (a graphlet value of at most
// 1, ties to the later slot). REQUIRES: the pairs passed AlignmentFile::read
// and checkPrematching; the networks are precalculated.
NodeMapping mappingOf(const DataHolder& holder, const std::vector<ListedPair>& pairs, bool complete);

}  // namespace AgentPairing
