#pragma once

class Agent;
class MTRand;

// Starting mappings for scouts. Both leave the prematched positions alone
// and the agent marked stale.
namespace ScoutInit {

// Exchanges every free position with a uniformly drawn free position.
void randomShuffle(Agent& agent, MTRand& rng);
// After a random shuffle: pairs nodes with reference slots, then moves each
// node to the later slot whose reference node pairs best with it.
void greedyPlacement(Agent& agent, MTRand& rng);

}  // namespace ScoutInit
