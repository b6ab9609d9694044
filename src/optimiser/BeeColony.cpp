/*
 * Runs a population search in rounds, with the main thread doing the bookkeeping while queued jobs
 * build and score single agents. A round takes in random scouts, scores and sorts the pool, breeds
 * children from drawn parents, then shrinks the pool and queues scouts for the next round. Lower
 * scores are better, so the front of a sorted pool is its best agent. Agents pass between the
 * early batch, the pool, the harvested children and the decayed reserve, and each hand-over clears
 * the source so that no agent sits in two of them. initSwarm has to come before the first round,
 * because it sets the two counts that the sizes and draw ranges depend on.
 */
#include "optimiser/BeeColony.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "optimiser/AgentMgr.h"
#include "optimiser/Mutators.h"
#include "optimiser/ScoutInit.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"
#include "threads/JobStream.h"
#include "threads/ThreadPool.h"

namespace {

// Failed draws in a row after which the harvest checks whether any parent
// can still be picked at all; a pick that merely is unlikely is not cut short.
const uint32_t kFailedDrawsPerRangeBeforeCheck = 64;

// The choice spends a draw of the job's own stream, so the same child gets the same mutation
// whichever worker runs it.
void greedyOperator(Agent& child, MTRand& rng) {
    if (rng.drawUnit() < 0.01)
        Mutators::greedyMutation(child, rng, 4);
    else
        Mutators::permuteWorst(child, rng, 10);
}

void conservativeOperator(Agent& child, MTRand& rng) { Mutators::conservativeMoves(child, rng); }

// A job's entry, with the worker's generator moved onto the job's stream.
ColonyJob& startJob(MTRand& rng, void* job) {
    ColonyJob& entry = *static_cast<ColonyJob*>(job);
    // Otherwise the draws would carry on from whatever this worker ran before, and the result
    // would depend on how the jobs were spread over the workers.
    rng.reseed(entry.streamKey);
    return entry;
}

}  // namespace

BeeColony::BeeColony(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool)
    : BeeColony(holder, options, pool, runSeedOf(options)) {}

BeeColony::BeeColony(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool, uint64_t runSeed)
    : AlgoBase(ALGO_TOLVAR, holder, options, pool, runSeed) {
    _rng.reseed(jobStreamKey(_runSeed, PHASE_COLONY, 0, 0));
}

// Queued scout jobs point into _earlyBatch and back to this colony, so they must end before the
// members are destroyed.
BeeColony::~BeeColony() { _dropEarlyScouts(); }

void BeeColony::Init() {
    uint32_t maxAgents = _settings.maxAgents;
    // A colony needs an employed agent and a scout; fewer would leave the
    // pool empty after the first cut.
    if (maxAgents < 2) {
        printf("BeeColony: WARNING: maxAgents %u is below 2, using 2\n", maxAgents);
        maxAgents = 2;
    }
    // The 64-bit product cannot wrap for a large maxAgents. Rounding down leaves both groups at
    // least one agent: 500 gives 450 and 50, and the minimum of 2 gives 1 and 1.
    const uint32_t employed = uint32_t(uint64_t(maxAgents) * 9 / 10);
    initSwarm(employed, maxAgents - employed);
}

bool BeeColony::Update() { return doOptimization(); }

void BeeColony::initSwarm(uint32_t employed, uint32_t scouts) {
    // Scouts still queued were counted for the old sizes, so they go before the counts change.
    _dropEarlyScouts();
    _numEmployed = employed;
    _numScouts = scouts;
    _stagnantRounds = 0;
    // Only a best score below this counts as progress, so a first round whose best is 1.0 or more
    // is already stagnant.
    _bestScore = 1.0;
    _roundsSinceDedup = 0;
    printf("generating initial swarm\n\n");

    // A full pool plus one child per employed agent: 450 employed and 50 scouts give 950.
    const size_t largestPool = 2 * size_t(employed) + scouts;
    _occupied.reserve(largestPool);
    _poolAgents().reserve(largestPool);
    _harvested.reserve(employed);
    _decayed.reserve(2 * (size_t(employed) + scouts));

    sendHeuristicScouts();
    _CalcScores();
    _sortAgents(_poolAgents());
    _dropWorst();
    _startNextScouts();
}

bool BeeColony::doOptimization() {
    // Counted up first, so that _round equals the _round + 1 under which the waiting scouts were
    // keyed.
    ++_round;
    sendScouts();
    _CalcScores();
    // The harvest depends on these steps: its odds divide by _scoreSum, _evaluate takes the pool's
    // front and back as best and worst, and the occupied flags need one entry per pool position.
    _updateScoreSum();
    _mgr->Sort();
    _resetOccupiedStates();
    const bool harvested = harvestSolutions();
    _CalcScores();
    // True on every tenth round: the counter passes 1 to 9 with a plain sort and resets at 10.
    // Both branches must leave the best agent in front, since it is read next.
    if (++_roundsSinceDedup > 9) {
        _roundsSinceDedup = 0;
        _CalcHashes();
        _mgr->SortForDuplicateRemoval();
        _mgr->DropDuplicates();
    } else {
        _mgr->Sort();
    }
    const double best = _poolAgents().front()->getFinalScore();
    if (best < _bestScore) {
        _bestScore = best;
        _stagnantRounds = 0;
    } else {
        ++_stagnantRounds;
    }
    // Health decides first and score second: weak agents move to the reserve, then whatever still
    // exceeds _numEmployed is deleted from the back. The reserve is sorted before it is trimmed,
    // because trimming keeps its front.
    _dropWeakest();
    _dropWorst();
    _sortAgents(_decayed);
    _trimDecayed();
    if (_saveAgents(false))
        _sortAgents(_poolAgents());
    // Comes last because the number of scouts follows from the pool's final size, which the
    // reserve may just have raised.
    _startNextScouts();
    return harvested;
}

size_t BeeColony::_missingScouts() const {
    const size_t target = size_t(_numEmployed) + _numScouts;
    // The test keeps the unsigned subtraction from wrapping when the pool is larger than the
    // target.
    return _poolAgents().size() < target ? target - _poolAgents().size() : 0;
}

void BeeColony::_fillWithScouts(JobFunction job, ColonyPhase phase, size_t firstIndex) {
    std::vector<Agent*>& agents = _poolAgents();
    // Sized once before the loop, since the count of missing scouts falls with each push_back and
    // a reallocation would break the pointers held by the jobs.
    _batch.resize(_missingScouts());
    for (uint32_t index = 0; index < _batch.size(); ++index) {
        Agent* agent = _mgr->newAgent();
        agents.push_back(agent);
        _batch[index] = {agent, nullptr, this, jobStreamKey(_runSeed, phase, _round, firstIndex + index), 0.0f};
        _runJob(job, &_batch[index], nullptr, nullptr);
    }
    _finishJobs();
}

void BeeColony::_startNextScouts() {
    if (!_pool)
        return;
    // The batch must be empty here, as sendScouts and _dropEarlyScouts leave it; overwriting
    // filled entries would lose their agents.
    _earlyBatch.resize(_missingScouts());
    for (uint32_t index = 0; index < _earlyBatch.size(); ++index) {
        Agent* agent = _mgr->newAgent();
        // Same phase, round and numbering as sendScouts will use, so a scout comes out the same
        // whether it is built early or at the start of its round.
        _earlyBatch[index] = {agent, nullptr, this, jobStreamKey(_runSeed, PHASE_SCOUTS, _round + 1, index), 0.0f};
        _runJob(_Random_Init_MT, &_earlyBatch[index], nullptr, nullptr);
    }
    _submitJobs();
}

void BeeColony::_dropEarlyScouts() {
    // The destructor comes through here, and an exception leaving a destructor would end the
    // program.
    try {
        _finishJobs();
    } catch (...) {
        // Their round never comes: what went wrong building them loses nothing.
    }
    for (const ColonyJob& entry : _earlyBatch)
        delete entry.agent;
    _earlyBatch.clear();
}

void BeeColony::sendScouts() {
    // The scouts started at the end of the last round join the pool as far as
    // it lacks them; the rest are made now, numbered after them.
    _finishJobs();
    // Fixed before the loop, which changes the pool's size. With 50 early scouts and 60 missing,
    // all 50 join and ten more are numbered 50 to 59; with 30 missing, 30 join and 20 are deleted.
    const size_t early = std::min(_earlyBatch.size(), _missingScouts());
    for (size_t index = 0; index < _earlyBatch.size(); ++index) {
        if (index < early)
            _poolAgents().push_back(_earlyBatch[index].agent);
        else
            _mgr->deleteAgent(_earlyBatch[index].agent);
    }
    _earlyBatch.clear();
    _fillWithScouts(_Random_Init_MT, PHASE_SCOUTS, early);
}

void BeeColony::sendHeuristicScouts() { _fillWithScouts(_Heuristic_Init_MT, PHASE_FIRST_POPULATION, 0); }

bool BeeColony::harvestSolutions() {
    const std::vector<Agent*>& agents = _poolAgents();
    const uint32_t lastIndex = _numEmployed + _numScouts - 1;
    // For a draw range of 500 agents this allows 32000 failures in a row before the check.
    const uint64_t drawsBeforeCheck = uint64_t(kFailedDrawsPerRangeBeforeCheck) * (uint64_t(lastIndex) + 1);
    uint64_t failedDrawsToCheck = drawsBeforeCheck;
    bool canPick = true;
    uint32_t picks = 0;
    _batch.resize(_numEmployed);
    // A pick takes hundreds of draws with a pool of hundreds: _pick's test
    // becomes one comparison of the drawn word with the agent's threshold.
    _pickThresholds.resize(size_t(lastIndex) + 1);
    // Not lowered when a parent wears out, so during the harvest it is an upper bound on the
    // thresholds.
    int64_t highestThreshold = -1;
    for (uint32_t index = 0; index <= lastIndex; ++index) {
        const Agent* agent = agents[index];
        _pickThresholds[index] = agent->getHealth() > 0 ? MTRand::unitThreshold(agent->getFinalScore() / _scoreSum) : -1;
        highestThreshold = std::max(highestThreshold, _pickThresholds[index]);
    }
    while (picks < _numEmployed) {
        uint32_t index;
        if (!_rng.drawUntilWithin(lastIndex, _pickThresholds.data(), highestThreshold, failedDrawsToCheck, index)) {
            // Running out of draws does not end the harvest by itself; as long as some parent can
            // be picked, drawing goes on with a fresh allowance.
            failedDrawsToCheck = drawsBeforeCheck;
            if (!_anyParentPickable()) {
                canPick = false;
                break;
            }
            continue;
        }
        failedDrawsToCheck = drawsBeforeCheck;
        Agent* parent = agents[index];
        Agent* child = _mgr->newAgent();
        JobFunction job = _Multi_Random_Mutate_MT;
        // The first pick of a position gets the greedy job, or the conservative one after 20
        // rounds without a new best score; later picks of it in the same harvest get random
        // exchanges.
        if (!_occupied[index]) {
            job = _stagnantRounds > 19 ? _Conservative_Mutate_MT : _Greedy_Mutate_MT;
            _occupied[index] = 1;
        }
        // The job reads the parent's health as it is now and the parent ages
        // at once, so the next pick of it sees what a job run in place leaves.
        ColonyJob& entry = _batch[picks];
        entry = {child, parent, this, jobStreamKey(_runSeed, PHASE_HARVEST, _round, picks), parent->getHealth()};
        _degradeAgent(parent);
        if (!(parent->getHealth() > 0))
            _pickThresholds[index] = -1;
        ++picks;
        _harvested.push_back(child);
        _runJob(job, &entry, nullptr, nullptr);
    }
    // The jobs read the pool's front and back in _evaluate, so the children may join the pool only
    // once all jobs are done.
    _finishJobs();
    _mergeAgentArrays();
    if (!canPick)
        _reportNoParent(picks);
    return canPick;
}

void BeeColony::_reportNoParent(uint32_t picks) const {
    const std::vector<Agent*>& agents = _poolAgents();
    const bool anyHealth = std::any_of(agents.begin(), agents.begin() + _numEmployed + _numScouts,
                                       [](const Agent* agent) { return agent->getHealth() > 0; });
    if (anyHealth)
        printf("BeeColony: no agent can be picked as a parent with a score sum of %g; stopping after %u of %u "
               "children.\n",
               _scoreSum, picks, _numEmployed);
    else
        printf("BeeColony: no agent has health left to be picked as a parent; stopping after %u of %u children.\n",
               picks, _numEmployed);
}

bool BeeColony::_anyParentPickable() {
    const std::vector<Agent*>& agents = _poolAgents();
    const size_t drawRange = size_t(_numEmployed) + _numScouts;
    bool pickable = false;
    // If the scores sum to 0, the quotient 0/0 is NaN and fails the comparison, so the harvest
    // stops instead of drawing forever.
    for (size_t i = 0; i < drawRange && !pickable; ++i)
        pickable = agents[i]->getFinalScore() / _scoreSum > 0 && agents[i]->getHealth() > 0;
    return pickable;
}

bool BeeColony::_pick(Agent* agent) {
    const double draw = _rng.drawUnit();
    // The negated form also refuses an agent whose share is NaN.
    if (!(agent->getFinalScore() / _scoreSum >= draw))
        return false;
    return agent->getHealth() > 0;
}

void BeeColony::_evaluate(Agent* child, Agent* parent, float parentHealth) {
    const double childScore = child->getFinalScore();
    const double parentScore = parent->getFinalScore();
    if (parentScore >= childScore) {
        child->setHealth(_settings.basicHealth);
        return;
    }
    const std::vector<Agent*>& agents = _poolAgents();
    double range = agents.back()->getFinalScore() - agents.front()->getFinalScore();
    // All pool scores are equal here, and the division below would have a zero divisor.
    if (range == 0)
        range = 1;
    // With pool scores from 0.2 to 0.6, a parent at 0.3 with health 10, a child at 0.4 and a
    // maxHealthDrop of 5, the child loses 0.1 / 0.4 * 5 = 1.25 and gets 8.75. Anything below 1
    // becomes 0, which bars it from being picked and lets _dropWeakest retire it.
    const float health = parentHealth - float((childScore - parentScore) / range) * _settings.maxHealthDrop;
    child->setHealth(health < 1 ? 0 : health);
}

void BeeColony::_degradeAgent(Agent* agent) {
    // Read before life goes up, so the first use of an agent with life 0 costs nothing. With
    // maxHealthDrop 5, health 10 stays 10, then falls to 8.33 and 5.95.
    const float uses = float(agent->getLife());
    agent->setLife(agent->getLife() + 1);
    const float health = agent->getHealth() * (1 - uses / (_settings.maxHealthDrop + uses));
    agent->setHealth(health < 1 ? 0 : health);
}

void BeeColony::_dropWeakest() {
    std::vector<Agent*>& agents = _poolAgents();
    size_t retired = 0;
    auto retire = [&](size_t i) {
        // Restored so that the agent can be a parent again if the reserve returns to the pool.
        agents[i]->setHealth(_settings.basicHealth);
        _decayed.push_back(agents[i]);
        agents[i] = nullptr;
        ++retired;
    };
    // Agents without health retire whatever their number; the limit of _numScouts applies only to
    // the loop after this one.
    for (size_t i = 0; i < agents.size(); ++i)
        if (!(agents[i]->getHealth() > 0))
            retire(i);

    float threshold = 0.0f;
    while (agents.size() - retired > _numEmployed && retired < _numScouts) {
        // Thresholds below the weakest health retire nobody; skipping them
        // changes nothing, and a float stepped by 1 stops growing at 2^24.
        float weakest = INFINITY;
        for (Agent* agent : agents)
            if (agent)
                weakest = std::min(weakest, agent->getHealth());
        // Raising the threshold to the weakest health makes each pass retire at least one agent:
        // healths 3.4 and 7 go at thresholds 4 and 7.
        threshold = std::max(threshold, std::ceil(weakest));
        for (size_t i = 0; i < agents.size() && retired < _numScouts; ++i)
            if (agents[i] && agents[i]->getHealth() <= threshold)
                retire(i);
        threshold += 1.0f;
    }
    if (retired > 0)
        _mgr->Compact();
}

void BeeColony::_dropWorst() {
    std::vector<Agent*>& agents = _poolAgents();
    if (agents.size() <= _numEmployed)
        return;
    // Relies on the pool being sorted best first; 950 agents with 450 employed lose positions 949
    // down to 450.
    for (size_t i = agents.size(); i-- > _numEmployed;) {
        _mgr->deleteAgent(agents[i]);
        agents[i] = nullptr;
    }
    _mgr->Compact();
}

void BeeColony::_trimDecayed() {
    if (_decayed.size() <= _numScouts)
        return;
    for (size_t i = _numScouts; i < _decayed.size(); ++i)
        _mgr->deleteAgent(_decayed[i]);
    _decayed.resize(_numScouts);
}

void BeeColony::_mergeAgentArrays() {
    std::vector<Agent*>& agents = _poolAgents();
    agents.insert(agents.end(), _harvested.begin(), _harvested.end());
    _harvested.clear();
}

// Moves the whole reserve or nothing. Comparing the two fronts needs both lists sorted, and the
// agents are appended at the end, so a caller that needs order must sort after a true return.
bool BeeColony::_saveAgents(bool all) {
    if (_decayed.empty())
        return false;
    std::vector<Agent*>& agents = _poolAgents();
    // An empty pool takes the reserve back whatever its scores: the run
    // reads the pool's best agent after every round.
    if (!all && !agents.empty() && !(_decayed.front()->getFinalScore() < agents.front()->getFinalScore()))
        return false;
    agents.insert(agents.end(), _decayed.begin(), _decayed.end());
    _decayed.clear();
    return true;
}

void BeeColony::_resetOccupiedStates() { _occupied.assign(_poolAgents().size(), 0); }

void BeeColony::_updateScoreSum() {
    _scoreSum = 0.0;
    for (Agent* agent : _poolAgents())
        _scoreSum += agent->getFinalScore();
}

void BeeColony::_sortAgents(std::vector<Agent*>& agents) { sortAgentsByScore(agents); }

// Gathers the agents held outside the pool into it, except the early scouts, which are freed once
// their jobs have ended.
void BeeColony::_OnUnlink() {
    _dropEarlyScouts();
    _mergeAgentArrays();
    _saveAgents(true);
}

// A scout is scored in its own job: scoring it in a batch of its own would
// cost the workers a hand-over more every round, for the same values.
void BeeColony::_Random_Init_MT(MTRand& rng, void* job, void*, void*) {
    ColonyJob& entry = _startScout(rng, job);
    ScoutInit::randomShuffle(*entry.agent, rng);
    entry.agent->getFinalScore();
}

void BeeColony::_Heuristic_Init_MT(MTRand& rng, void* job, void*, void*) {
    ColonyJob& entry = _startScout(rng, job);
    ScoutInit::greedyPlacement(*entry.agent, rng);
    entry.agent->getFinalScore();
}

ColonyJob& BeeColony::_startScout(MTRand& rng, void* job) {
    ColonyJob& entry = startJob(rng, job);
    entry.agent->setHealth(entry.colony->_settings.basicHealth);
    return entry;
}

void BeeColony::_mutateFrame(MTRand& rng, void* job, void (*mutate)(Agent&, MTRand&)) {
    ColonyJob& entry = startJob(rng, job);
    Agent* child = entry.agent;
    // The operators change the child only through swaps, which mark stale
    // just what they change: the child is scored at the cost of its changes,
    // starting from the parent's caches.
    child->copyFrom(*entry.parent);
    mutate(*child, rng);
    // The health comes from the entry because the main thread may have aged the parent since the
    // pick.
    entry.colony->_evaluate(child, entry.parent, entry.parentHealth);
}

void BeeColony::_Multi_Random_Mutate_MT(MTRand& rng, void* job, void*, void*) {
    _mutateFrame(rng, job, Mutators::randomExchanges);
}

void BeeColony::_Greedy_Mutate_MT(MTRand& rng, void* job, void*, void*) { _mutateFrame(rng, job, greedyOperator); }

void BeeColony::_Conservative_Mutate_MT(MTRand& rng, void* job, void*, void*) {
    _mutateFrame(rng, job, conservativeOperator);
}
