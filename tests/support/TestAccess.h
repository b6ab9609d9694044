#pragma once
// The one way tests reach the private state of the model classes: to set up
// cases the public operations cannot make (a broken mapping for the sanity
// check, a chosen score or hash) and to inspect caches those operations hide.
#include <cstdint>
#include <vector>

#include "optimiser/AgentMgr.h"
#include "optimiser/BeeColony.h"
#include "shared/Agent.h"

class TestAccess {
public:
    static NodeMapping& mapping(Agent& agent) { return agent._mapping; }
    static std::vector<uint32_t>& indexv(Agent& agent) { return agent._indexv; }
    static std::vector<double>& pairScores(Agent& agent) { return agent._pairScores; }
    static std::vector<uint8_t>& pairDirty(Agent& agent) { return agent._pairDirty; }
    static const std::vector<uint8_t>& pairDirty(const Agent& agent) { return agent._pairDirty; }
    static const std::vector<double>& pairScores(const Agent& agent) { return agent._pairScores; }

    static bool gedStale(const Agent& agent) { return agent._gedDirty; }
    static bool tallyStale(const Agent& agent) { return agent._gedInfoDirty; }
    static void setPairSumStale(const Agent& agent) { agent._pairSumDirty = true; }
    // A final score as if computed, without the terms behind it.
    static void setFinalScore(Agent& agent, double score) {
        agent._finalScore = score;
        agent._finalDirty = false;
    }

    static std::vector<Agent*>& agents(AgentMgr& mgr) { return mgr._agents; }
    static const std::vector<Agent*>& recycled(const AgentMgr& mgr) { return mgr._recycled; }
    static Agent* current(const AgentMgr& mgr) { return mgr._current; }

    static uint32_t& numEmployed(BeeColony& colony) { return colony._numEmployed; }
    static uint32_t& numScouts(BeeColony& colony) { return colony._numScouts; }
    static uint32_t& stagnantRounds(BeeColony& colony) { return colony._stagnantRounds; }
    static double& scoreSum(BeeColony& colony) { return colony._scoreSum; }
    static std::vector<Agent*>& decayed(BeeColony& colony) { return colony._decayed; }
    static const std::vector<uint8_t>& occupied(const BeeColony& colony) { return colony._occupied; }
    static const std::vector<Agent*>& harvested(const BeeColony& colony) { return colony._harvested; }
};
