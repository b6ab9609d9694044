/*
 * Plants the score and hash directly in the agent instead of computing them, so neither has to
 * match its mapping.
 */
#include "ScoredAgent.h"

#include "agent/Agent.h"
#include "support/TestAccess.h"

Agent* addScoredAgent(AgentMgr& mgr, double score, uint8_t hashByte) {
    Agent* agent = mgr.newAgent();
    TestAccess::setFinalScore(*agent, score);
    TestAccess::mapping(*agent).hash[0] = hashByte;
    TestAccess::mapping(*agent).hash[1] = 0;
    TestAccess::mapping(*agent).hashValid = true;
    TestAccess::agents(mgr).push_back(agent);
    return agent;
}
