#pragma once
// Agents with a chosen score and hash, for the pool's ordering and duplicates.
#include <cstdint>

#include "optimiser/AgentMgr.h"

// Puts a new agent into the pool with its final score set and up to date and
// a valid hash whose first stored byte is `hashByte`.
Agent* addScoredAgent(AgentMgr& mgr, double score, uint8_t hashByte = 0);
