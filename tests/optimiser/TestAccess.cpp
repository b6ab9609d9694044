/*
 * Each accessor hands back a member of an AgentMgr or a BeeColony, so tests can read state and,
 * through the non-const references, change it in place. The references point into the object
 * passed in and must not outlive it, while current() returns the pointer's value at the call.
 */
#include "support/TestAccess.h"

#include "optimiser/AgentMgr.h"
#include "optimiser/BeeColony.h"

std::vector<Agent*>& TestAccess::agents(AgentMgr& mgr) { return mgr._agents; }
const std::vector<Agent*>& TestAccess::recycled(const AgentMgr& mgr) { return mgr._recycled; }
Agent* TestAccess::current(const AgentMgr& mgr) { return mgr._current; }

uint32_t& TestAccess::numEmployed(BeeColony& colony) { return colony._numEmployed; }
uint32_t& TestAccess::numScouts(BeeColony& colony) { return colony._numScouts; }
uint32_t& TestAccess::stagnantRounds(BeeColony& colony) { return colony._stagnantRounds; }
double& TestAccess::scoreSum(BeeColony& colony) { return colony._scoreSum; }
std::vector<Agent*>& TestAccess::decayed(BeeColony& colony) { return colony._decayed; }
const std::vector<uint8_t>& TestAccess::occupied(const BeeColony& colony) { return colony._occupied; }
const std::vector<Agent*>& TestAccess::harvested(const BeeColony& colony) { return colony._harvested; }
