#pragma once
#include <cstdint>
#include <vector>

#include "optimiser/AlgoBase.h"
#include "threads/JobFunction.h"
#include "threads/Lockable.h"
#include "threads/MTRand.h"

// The bee colony: scouts top the population up, the harvest breeds one child
// per parent picked in proportion to its final score, and the selection ages,
// retires and cuts the pool back to _numEmployed agents.
class BeeColony : public AlgoBase {
public:
    BeeColony(const DataHolder& holder, ThreadPool* pool);
    ~BeeColony() override;

    // 90 % of maxAgents employed, the rest scouts; then initSwarm.
    void Init() override;
    // One round; false when no parent can be picked any more. Either way the
    // pool is left sorted, best first, and holds at least one agent.
    bool Update() override;

    void initSwarm(uint32_t employed, uint32_t scouts);
    bool doOptimization();

    // Batch phases; each returns when its jobs are done.
    void sendScouts();
    void sendHeuristicScouts();
    // False when no parent could be picked and the harvest stopped early;
    // the children built until then are in the pool all the same.
    bool harvestSolutions();

    // Selection: true with probability final score / _scoreSum, and only
    // for an agent with health left.
    bool _pick(Agent* agent);
    // Sets the child's health from how much worse than its parent it is.
    void _evaluate(Agent* child, Agent* parent);
    // Ages a parent: life + 1 and the health factor of its age.
    void _degradeAgent(Agent* agent);

    void _dropWorst();
    void _dropWeakest();
    void _trimDecayed();
    void _mergeAgentArrays();
    // Returns whether agents moved from the reserve into the pool.
    bool _saveAgents(bool all);
    void _resetOccupiedStates();
    void _updateScoreSum();
    void _sortAgents(std::vector<Agent*>& agents);

    // Jobs; arguments as queued by the phases above.
    static void _Random_Init_MT(MTRand& rng, void* agent, void*, void*);
    static void _Heuristic_Init_MT(MTRand& rng, void* agent, void* colony, void*);
    static void _Multi_Random_Mutate_MT(MTRand& rng, void* child, void* parent, void* colony);
    static void _Greedy_Mutate_MT(MTRand& rng, void* child, void* parent, void* colony);
    static void _Conservative_Mutate_MT(MTRand& rng, void* child, void* parent, void* colony);

    // Main thread only. During a harvest the jobs read the pool and write only
    // their child and, under _parentLock, the parent's life and health.
    uint32_t _numEmployed = 0;
    uint32_t _numScouts = 0;
    uint32_t _stagnantRounds = 0;
    double _bestScore = 1.0;
    double _scoreSum = 0.0;
    std::vector<Agent*> _decayed;      // retired reserve, best first; agents owned by the AgentMgr
    std::vector<uint8_t> _occupied;    // per pool position: parent of a greedy/conservative job this harvest
    std::vector<Agent*> _harvested;    // children of the current harvest
    MTRand _rng;                       // main thread only
    uint32_t _roundsSinceDedup = 0;

protected:
    void _OnUnlink() override;

private:
    // Tops the pool up to _numEmployed + _numScouts fresh agents, each
    // queued with `job` as (agent, arg2, null).
    void _fillWithScouts(JobFunction job, void* arg2);
    // Whether some agent in the draw range can still pass _pick.
    bool _anyParentPickable();
    // Says why the harvest stopped after `picks` children. REQUIRES: no job runs.
    void _reportNoParent(uint32_t picks) const;
    // The frame every mutation job shares around its operator.
    static void _mutateFrame(MTRand& rng, void* child, void* parent, void* colony,
                             void (*mutate)(Agent&, MTRand&));

    // Held by harvest jobs around the update of a shared parent's life and
    // health and the child's health computed from it, and by _pick's read.
    Lockable _parentLock;
};
