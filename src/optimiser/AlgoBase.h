#pragma once
#include <cstdint>
#include <string>

#include "optimiser/AgentMgr.h"
#include "optimiser/IProblemSolver.h"
#include "settings/AlgoID.h"
#include "settings/RunOptions.h"
#include "threads/JobFunction.h"
#include "threads/StreamedBatch.h"

class Agent;
class DataHolder;
class MTRand;
class ThreadPool;
class UserSettings;

// The part every algorithm shares: the link to the agent pool, the worker
// pool and the tables, and the parallel scoring of stale agents.
class AlgoBase : public IProblemSolver {
public:
    // With a null pool every job runs on the calling thread with _serialRng.
    AlgoBase(AlgoID id, const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool);
    // With a run seed of its own instead of the options' one.
    AlgoBase(AlgoID id, const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool,
             uint64_t runSeed);
    // --seed, or a seed drawn from the clock.
    static uint64_t runSeedOf(const tolvar::RunOptions& options);
    AlgoBase(const AlgoBase&) = delete;
    AlgoBase& operator=(const AlgoBase&) = delete;

    // Forward to the linked AgentMgr; while unlinked there is nothing to
    // write, no line is accepted, no best agent (null) and the pool is empty.
    void serialize(StateLines& lines) override;
    bool unserialize(const std::string& key, const std::string& value) override;
    Agent* getBestAgent() const override;
    bool IsEmpty() const override;

    virtual ~AlgoBase();

    // One optimisation round. Returns false when the algorithm cannot go on
    // (it has printed why); the pool is left consistent, sorted best first.
    virtual bool Update() = 0;

    void Link(AgentMgr& mgr) { _mgr = &mgr; }
    // Lets the algorithm hand back every agent it holds, then forgets the
    // pool. Does nothing while unlinked.
    void Unlink();

    // Scores every agent of the pool whose final score is stale.
    void _CalcScores();
    // Hashes every agent of the pool whose mapping hash is stale and whose
    // score ties another's: only sorting to drop duplicates reads the hashes,
    // and only of tied agents.
    void _CalcHashes();

protected:
    virtual void _OnUnlink() = 0;
    // Adds a job to the algorithm's own jobs, which go to the pool in chunks
    // as they come, or runs it at once with _serialRng without a pool.
    void _runJob(JobFunction job, void* arg1, void* arg2, void* arg3);
    // Hands the jobs added so far to the pool without waiting for them.
    void _submitJobs();
    // Returns when the jobs added so far are done; jobs of other algorithms
    // sharing the pool are not waited for.
    void _finishJobs();
    // Runs `job` on every agent of the pool that `selected` picks, as one batch.
    void _runOnAgents(bool (*selected)(const Agent&), JobFunction job);

    // The linked pool's agents, and those of another pool the algorithm runs.
    std::vector<Agent*>& _poolAgents() { return _agentsIn(*_mgr); }
    const std::vector<Agent*>& _poolAgents() const { return _agentsIn(*_mgr); }
    static std::vector<Agent*>& _agentsIn(AgentMgr& mgr) { return mgr._agents; }
    static const std::vector<Agent*>& _agentsIn(const AgentMgr& mgr) { return mgr._agents; }

    AgentMgr* _mgr = nullptr;         // not owned; null while unlinked
    ThreadPool* _pool;                // not owned; may be null
    MTRand* _serialRng = nullptr;     // owned; only when _pool is null
    StreamedBatch _jobs;              // main thread only; filled by _runJob
    const DataHolder& _holder;        // read-only after precalculation
    const UserSettings& _settings;    // the settings _holder refers to
    const tolvar::RunOptions& _options;
    const uint64_t _runSeed;          // names every random stream of the algorithm
    AlgoID _algoID;
};
