#pragma once
// The one way tests reach the private state of the model classes: to set up
// cases the public operations cannot make (a broken mapping for the sanity
// check, a chosen score or hash) and to inspect caches those operations hide.
#include <cstdint>
#include <vector>

#include "precalc/DataHolder.h"
#include "agent/Agent.h"

class AgentMgr;
class BeeColony;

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

    // Moves the prematch boundary, for the operators' cases at its edges.
    static uint32_t& firstNotPrematched(DataHolder& data) { return data._firstNotPrematched; }
    // Chosen graphlet distances of a cached pair of networks, and the
    // candidate lists built from them.
    static LookupMatrix<double>& graphletScores(DataHolder& data) { return data._pairScores._graphletTable; }
    static PairCandidates& graphletCandidates(DataHolder& data) { return data._graphletCandidates; }

    // Defined with the optimiser's tests: the folders below it do not see it.
    static std::vector<Agent*>& agents(AgentMgr& mgr);
    static const std::vector<Agent*>& recycled(const AgentMgr& mgr);
    static Agent* current(const AgentMgr& mgr);

    static uint32_t& numEmployed(BeeColony& colony);
    static uint32_t& numScouts(BeeColony& colony);
    static uint32_t& stagnantRounds(BeeColony& colony);
    static double& scoreSum(BeeColony& colony);
    static std::vector<Agent*>& decayed(BeeColony& colony);
    static const std::vector<uint8_t>& occupied(const BeeColony& colony);
    static const std::vector<Agent*>& harvested(const BeeColony& colony);
};
