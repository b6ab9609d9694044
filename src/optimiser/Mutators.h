#pragma once
#include <cstdint>
#include <vector>

#include "precalc/DataHolder.h"

class Agent;
class MTRand;

// Mutation operators of the harvest. They change only the free positions
// (from firstNotPrematched on) and mark the agent stale through its swaps.
namespace Mutators {

struct WorstEntry {
    uint32_t position;
    double score;
};

// The graphlet score of a reference id and a variable id (0 = none).
// Inline: the operators' scans call it for every slot they consider.
inline double pairValue(const DataHolder& holder, uint32_t refId, uint32_t varId) {
    return holder.pairScores().graphlet(varId, refId);
}

// bestSlot over [from, to) but the position `skip`. A plain scan: the
// reference of the candidate-list searches and their fallback.
uint32_t scanBestSlot(const DataHolder& holder, const NodeMapping& reference, uint32_t varId, uint32_t from,
                      uint32_t to, uint32_t skip, uint32_t none);
// The same search for the free slots below `limit` but `skip`, through the
// candidate lists.
uint32_t bestFreeSlotBelow(const DataHolder& holder, const NodeMapping& reference, uint32_t varId, uint32_t limit,
                           uint32_t skip, uint32_t none);

// Up to k free positions, worst first; an equal score goes before older entries.
std::vector<WorstEntry> worstPositions(const Agent& agent, uint32_t k);

// Every ordering of the indices 0..count-1, in the order greedyMutation tries
// them: index t is inserted at each place of every ordering of 0..t-1 in turn.
std::vector<std::vector<uint32_t>> allOrderings(uint32_t count);

// Shuffles the k worst positions and moves each node to its best-pairing slot
// among them. With fewer than k free positions it works on all of them.
void permuteWorst(Agent& agent, MTRand& rng, uint32_t k);
// Tries every ordering of the k worst positions and keeps the best mapping;
// never worse than the mapping it started from. With fewer than k free
// positions it permutes all of them.
void greedyMutation(Agent& agent, MTRand& rng, uint32_t k);
// Two exchanges of distinct random free positions; nothing with fewer than two.
void randomExchanges(Agent& agent, MTRand& rng);
// Twenty moves of random free nodes to their best-pairing reference slot.
// Returns the number of moves: 20, or 0 when no free position holds a node.
uint32_t conservativeMoves(Agent& agent, MTRand& rng);

}  // namespace Mutators
