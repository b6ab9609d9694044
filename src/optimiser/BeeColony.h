#pragma once
#include <cstdint>
#include <vector>

#include "optimiser/AlgoBase.h"
#include "threads/JobFunction.h"
#include "threads/MTRand.h"

class BeeColony;

// The kinds of batch whose jobs draw random numbers; with the round counter
// and the job's index in its batch they name the job's random stream.
enum ColonyPhase : uint32_t {
    PHASE_FIRST_POPULATION = 1,
    PHASE_SCOUTS = 2,
    PHASE_HARVEST = 3,
    PHASE_COLONY = 4,  // the colony's own draws on the main thread
};

// What one scout or harvest job works on. The colony keeps these until the
// batch is done; a job gets a pointer to its entry as its first argument.
struct ColonyJob {
    Agent* agent;       // the scout, or the child to build
    Agent* parent;      // harvest only
    BeeColony* colony;
    uint64_t streamKey;  // the job's random stream (jobStreamKey)
    float parentHealth;  // harvest: the parent's health when it was picked
};

// The bee colony: scouts top the population up, the harvest breeds one child
// per parent picked in proportion to its final score, and the selection ages,
// retires and cuts the pool back to _numEmployed agents.
//
// A run repeats exactly, with any number of workers, whenever it ends on the
// round count: every job draws from its own stream (run seed, phase, round,
// index in batch), and everything a job would see of the main thread's
// bookkeeping in a run without workers (a parent's ageing by earlier picks)
// is settled on the main thread at the pick.
class BeeColony : public AlgoBase {
public:
    BeeColony(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool);
    // With a seed of its own, as one of several searches of a run.
    BeeColony(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool, uint64_t runSeed);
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
    // Sets the child's health from how much worse than its parent it is;
    // parentHealth is the parent's health when it was picked.
    void _evaluate(Agent* child, Agent* parent, float parentHealth);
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

    // Jobs, each given its ColonyJob; they reseed the worker's generator on
    // the job's stream before drawing.
    static void _Random_Init_MT(MTRand& rng, void* job, void*, void*);
    static void _Heuristic_Init_MT(MTRand& rng, void* job, void*, void*);
    static void _Multi_Random_Mutate_MT(MTRand& rng, void* job, void*, void*);
    static void _Greedy_Mutate_MT(MTRand& rng, void* job, void*, void*);
    static void _Conservative_Mutate_MT(MTRand& rng, void* job, void*, void*);

protected:
    void _OnUnlink() override;

private:
    friend class TestAccess;

    // Main thread only. During a harvest the jobs read the pool and write only
    // their child.
    uint32_t _numEmployed = 0;
    uint32_t _numScouts = 0;
    uint32_t _stagnantRounds = 0;
    double _bestScore = 1.0;
    double _scoreSum = 0.0;
    std::vector<Agent*> _decayed;      // retired reserve, best first; agents owned by the AgentMgr
    std::vector<uint8_t> _occupied;    // per pool position: parent of a greedy/conservative job this harvest
    std::vector<Agent*> _harvested;    // children of the current harvest
    // Per draw-range position, during a harvest: the largest word that passes
    // _pick for its agent (MTRand::unitThreshold), -1 once none does.
    std::vector<int64_t> _pickThresholds;
    MTRand _rng;                       // main thread only; on the run's PHASE_COLONY stream
    uint32_t _roundsSinceDedup = 0;
    uint32_t _round = 0;               // rounds run; 0 while the first population is built
    std::vector<ColonyJob> _batch;     // the current batch's jobs; not resized while they run
    // The next round's scouts, started when a round ends so that the workers
    // build them while the main thread reports the round; agents owned here,
    // outside the pool, until that round starts.
    std::vector<ColonyJob> _earlyBatch;

    // How many agents the pool lacks of _numEmployed + _numScouts.
    size_t _missingScouts() const;
    // Tops the pool up with fresh agents, each given to `job` on a stream of
    // `phase`, numbered in the round's batch from firstIndex on.
    void _fillWithScouts(JobFunction job, ColonyPhase phase, size_t firstIndex);
    // With workers: queues the scouts that the pool lacks now for the next
    // round, without waiting for them.
    void _startNextScouts();
    // Waits for early scouts whose round will not come and frees them.
    void _dropEarlyScouts();
    // Whether some agent in the draw range can still pass _pick.
    bool _anyParentPickable();
    // Says why the harvest stopped after `picks` children. REQUIRES: no job runs.
    void _reportNoParent(uint32_t picks) const;
    // The frame every mutation job shares around its operator.
    static void _mutateFrame(MTRand& rng, void* job, void (*mutate)(Agent&, MTRand&));
    // A scout job's entry, its agent given full health: set in the job, so
    // that the main thread does not touch the agent before the job does.
    static ColonyJob& _startScout(MTRand& rng, void* job);
};
