#pragma once
#include <string>
#include <vector>

#include "base/StateLines.h"

class Agent;
class DataHolder;

// Owner of every agent: the live pool, and a list of discarded agents that
// newAgent hands out again instead of allocating. Main thread only.
class AgentMgr : public Serializable {
public:
    explicit AgentMgr(const DataHolder& holder);
    AgentMgr(const AgentMgr&) = delete;
    AgentMgr& operator=(const AgentMgr&) = delete;

    // Writes the AGENT records of the pool, in pool order.
    void serialize(StateLines& lines) override;
    // "AGENT" builds an agent from its ids (false when the count is wrong or
    // the networks are not prepared yet; a record failing the sanity check is
    // warned about and freed, so it never reaches the pool or a file);
    // "AGENT_*" goes to the agent read last (false while there is none).
    bool unserialize(const std::string& key, const std::string& value) override;

    virtual ~AgentMgr();

    // A recycled agent (life 0, everything else as it was) or a new one on
    // the default mapping. The caller puts it into _agents.
    Agent* newAgent();
    // Takes the agent back for recycling; the caller clears its slot.
    void deleteAgent(Agent* agent);
    // Closes the null slots of _agents keeping the order; frees one recycled
    // agent when a gap was found.
    void Compact();
    // Marks the places that rely on _agents holding no null slot.
    void AssertCompacted() const {}
    // Ascending final score.
    void Sort();
    // Ascending final score, ties by hash bytes; what DropDuplicates expects.
    void SortForDuplicateRemoval();
    // The agents whose final score ties another's (a NaN ties every NaN), in
    // pool order: the sort above compares the hashes of these only.
    std::vector<Agent*> AgentsWithTiedScores() const;
    // Removes, within each run of equal scores, the agents whose hash equals
    // the run's first agent's.
    void DropDuplicates();

    // The live pool, best first after Sort.
    const std::vector<Agent*>& agents() const { return _agents; }

private:
    // The algorithms fill, reorder and cut the pool.
    friend class AlgoBase;
    friend class TestAccess;

    std::vector<Agent*> _agents;     // the live pool, owned, compacted between operations
    const DataHolder& _holder;
    Agent* _current = nullptr;       // last agent accepted from a state file
    std::vector<Agent*> _recycled;   // owned, handed out again by newAgent
};

// Ascending final score, in the order std::sort with AgentPtrCmp gives.
void sortAgentsByScore(std::vector<Agent*>& agents);
// Ascending final score.
bool AgentPtrCmp(const Agent* a, const Agent* b);
