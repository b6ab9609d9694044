#include "optimiser/AlgoBase.h"

#include "optimiser/AgentMgr.h"
#include "optimiser/MurmurHash3.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"
#include "threads/MTRand.h"
#include "threads/ThreadPool.h"

// The hash is defined over the ids as 32-bit little-endian values, which is
// how they lie in memory on the hosts we build for.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "agent hashes assume a little-endian host");

namespace {

// The final score reads every cached term it needs; the others may stay
// stale, and nothing else of an agent is brought up to date here.
bool needsScoring(const Agent& agent) { return agent.finalScoreStale(); }

bool needsHash(const Agent& agent) { return !agent.mapping().hashValid; }

// Job: brings one agent's final score up to date.
void _CalcAgentScore_MT(MTRand&, void* arg, void*, void*) { static_cast<Agent*>(arg)->_CalcFinalScore(); }

// Job: brings one agent's mapping hash up to date.
void _CalcAgentHash_MT(MTRand&, void* arg, void*, void*) {
    Agent& agent = *static_cast<Agent*>(arg);
    const std::vector<uint32_t>& ids = agent.mapping().ids;
    uint64_t hash[2];
    MurmurHash3_x64_128(ids.data(), ids.size() * sizeof(uint32_t), 0, hash);
    agent.storeHash(hash);
}

}  // namespace

uint64_t AlgoBase::runSeedOf(const tolvar::RunOptions& options) {
    if (options.seedGiven)
        return options.seed;
    MTRand clock;
    return uint64_t(clock.drawWord()) << 32 | clock.drawWord();
}

AlgoBase::AlgoBase(AlgoID id, const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool)
    : AlgoBase(id, holder, options, pool, runSeedOf(options)) {}

AlgoBase::AlgoBase(AlgoID id, const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool,
                   uint64_t runSeed)
    : _pool(pool), _holder(holder), _settings(holder.settings()), _options(options), _runSeed(runSeed), _algoID(id) {
    if (!_pool)
        _serialRng = new MTRand();
}

AlgoBase::~AlgoBase() { delete _serialRng; }

void AlgoBase::serialize(StateLines& lines) {
    if (_mgr)
        _mgr->serialize(lines);
}

bool AlgoBase::unserialize(const std::string& key, const std::string& value) {
    return _mgr && _mgr->unserialize(key, value);
}

Agent* AlgoBase::getBestAgent() const {
    if (!_mgr || _mgr->_agents.empty())
        return nullptr;
    return _mgr->_agents.front();
}

bool AlgoBase::IsEmpty() const { return !_mgr || _mgr->_agents.empty(); }

void AlgoBase::Unlink() {
    if (!_mgr)
        return;
    _OnUnlink();
    _mgr = nullptr;
}

void AlgoBase::_CalcScores() { _runOnAgents(needsScoring, _CalcAgentScore_MT); }

void AlgoBase::_CalcHashes() {
    for (Agent* agent : _mgr->AgentsWithTiedScores())
        if (needsHash(*agent))
            _runJob(_CalcAgentHash_MT, agent, nullptr, nullptr);
    _finishJobs();
}

void AlgoBase::_runOnAgents(bool (*selected)(const Agent&), JobFunction job) {
    _mgr->AssertCompacted();
    if (!_pool) {
        for (Agent* agent : _mgr->_agents)
            if (selected(*agent))
                job(*_serialRng, agent, nullptr, nullptr);
        return;
    }
    for (Agent* agent : _mgr->_agents)
        if (selected(*agent))
            _jobs.add(*_pool, job, agent, nullptr, nullptr);
    _finishJobs();
}

void AlgoBase::_runJob(JobFunction job, void* arg1, void* arg2, void* arg3) {
    if (_pool)
        _jobs.add(*_pool, job, arg1, arg2, arg3);
    else
        job(*_serialRng, arg1, arg2, arg3);
}

void AlgoBase::_submitJobs() {
    if (_pool)
        _jobs.submit(*_pool);
}

void AlgoBase::_finishJobs() {
    if (_pool)
        _jobs.finish(*_pool);
}
