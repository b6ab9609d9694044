#pragma once
class Agent;
class MTRand;

// Starting mappings for scouts. Both leave the prematched positions alone
// and the agent marked stale.
namespace ScoutInit {

// Exchanges every free position with a uniformly drawn free position.
void randomShuffle(Agent& agent, MTRand& rng);
// After a random shuffle: pairs nodes with reference slots, then moves each
// node to the later slot whose reference node pairs best with it. Works from
// the precalculated candidate lists, in about n log n per agent.
void greedyPlacement(Agent& agent, MTRand& rng);
// The same mapping by plain scans of every later slot, quadratic per agent:
// the reference that greedyPlacement is held equal to.
void plainGreedyPlacement(Agent& agent, MTRand& rng);

}  // namespace ScoutInit
