#include "optimiser/AnnealSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "base/NumberWord.h"
#include "optimiser/AgentMgr.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"
#include "threads/JobStream.h"
#include "threads/ThreadPool.h"

AnnealSolver::AnnealSolver(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool)
    : AnnealSolver(holder, options, pool, runSeedOf(options), "Annealer") {}

AnnealSolver::AnnealSolver(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool,
                           uint64_t runSeed, const std::string& name)
    : AlgoBase(ALGO_ANNEAL, holder, options, pool, runSeed), _rng(0), _name(name), _annealer(holder) {
    _rng.reseed(jobStreamKey(_runSeed, kStreamPhase, 0, 0));
}

void AnnealSolver::Init() {
    std::vector<Agent*>& agents = _poolAgents();
    if (agents.empty()) {
        Agent* agent = _mgr->newAgent();
        NodeMapping start = _holder.varMapping();
        // Fisher-Yates over the movable positions.
        for (size_t p = start.size() - 1; p > _holder.firstNotPrematched(); --p)
            start.swapPositions(p, _holder.firstNotPrematched() + _rng.drawUpTo(p - _holder.firstNotPrematched()));
        agent->setMapping(start);
        agents.push_back(agent);
    }
    _CalcScores();
    _mgr->Sort();
    // One agent carries the search; the others of a loaded state go.
    for (size_t k = 1; k < agents.size(); ++k)
        _mgr->deleteAgent(agents[k]);
    agents.resize(1);

    _unlimited = !_options.maxIterations && !_options.maxSecs;
    _startSecs = _options.runClock.elapsed();
    // The temperatures of another objective's costs mean nothing here.
    if (_savedEndTemperature > 0.0 && !_settings.objectiveChanged) {
        _annealer.resume(agents[0]->mapping(), _initialBudget(), _savedTemperature, _savedEndTemperature, _rng);
        if (_annealer.startTemperature() > _savedTemperature)
            printf("%s: warming up from %g to %g, cooling to %g over %llu moves\n", _name.c_str(), _savedTemperature,
                   _annealer.startTemperature(), _annealer.endTemperature(), (unsigned long long)_annealer.budget());
        else
            printf("%s: going on cooling from %g to %g over %llu moves\n", _name.c_str(),
                   _annealer.startTemperature(), _annealer.endTemperature(), (unsigned long long)_annealer.budget());
    } else {
        _annealer.start(agents[0]->mapping(), _initialBudget(), _rng);
        printf("%s: temperature from %g to %g over %llu moves\n", _name.c_str(), _annealer.startTemperature(),
               _annealer.endTemperature(), (unsigned long long)_annealer.budget());
    }
    _started = true;
}

void AnnealSolver::serialize(StateLines& lines) {
    if (_started) {
        char text[64];
        snprintf(text, sizeof text, "%.17g %.17g", _annealer.temperature(), _annealer.endTemperature());
        lines.AddCmd("ANNEAL", text, false);
    }
    AlgoBase::serialize(lines);
}

// Two positive finite numbers, the first not below the second; anything else
// fails the line and the run calibrates anew.
bool AnnealSolver::unserialize(const std::string& key, const std::string& value) {
    if (key != "ANNEAL")
        return AlgoBase::unserialize(key, value);
    std::istringstream in(value);
    double temperature = 0.0, end = 0.0;
    std::string first, second, rest;
    if (!(in >> first >> second) || (in >> rest) || readNumberWord(first, temperature) != NumberWord::kRead ||
        readNumberWord(second, end) != NumberWord::kRead || !(end > 0.0) || temperature < end) {
        printf("AnnealSolver: ERROR: ANNEAL needs two temperatures, the first not below the second: \"%s\"\n",
               value.c_str());
        return false;
    }
    _savedTemperature = temperature;
    _savedEndTemperature = end;
    return true;
}

uint64_t AnnealSolver::_initialBudget() const {
    if (_options.maxIterations)
        return _options.maxIterations * kRoundMoves;
    const uint64_t movable = _holder.varMapping().size() - _holder.firstNotPrematched();
    // Under maxSecs this holds only until the first round has measured the rate.
    return std::max<uint64_t>(movable * kMovesPerPosition, kRoundMoves);
}

bool AnnealSolver::_timed() const { return _options.maxSecs && !_options.maxIterations; }

bool AnnealSolver::Update() {
    if (!startRound())
        return false;
    finishRound();
    return true;
}

bool AnnealSolver::startRound() {
    if (_unlimited && _annealer.budgetSpent()) {
        printf("%s: move budget spent\n", _name.c_str());
        return false;
    }
    _roundMoves = kRoundMoves;
    if (_unlimited)
        _roundMoves = std::min(_roundMoves, _annealer.budget() - _annealer.movesDone());
    // A round that outlasts the time left would overrun the limit by its length;
    // until a first short round has measured the rate, nothing says how long
    // a full one takes (a large pair's preparation may have used up the limit).
    if (_timed()) {
        const double fit = _movesPerSecond * _options.runClock.left(_options.maxSecs);
        _roundMoves = std::min(_roundMoves, std::max(kMinRoundMoves, uint64_t(fit)));
    }
    _runJob(_Anneal_MT, &_annealer, &_rng, &_roundMoves);
    _submitJobs();
    return true;
}

void AnnealSolver::finishRound() {
    _finishJobs();
    const double elapsed = _options.runClock.elapsed() - _startSecs;
    if (elapsed > 0.0)
        _movesPerSecond = _annealer.movesDone() / elapsed;
    if (_timed())
        _followMoveRate();
    _keepBest();
    if (_options.quiet)
        return;
    printf("%s: %llu moves, %.0f moves/s, temperature %g, current score %f\n", _name.c_str(),
           (unsigned long long)_annealer.movesDone(), _movesPerSecond, _annealer.temperature(),
           _annealer.currentScore());
    // A round's few lines would otherwise wait in the buffer of a piped log.
    fflush(stdout);
}

// The annealer's own generator, not the worker's: a seeded run makes the same
// moves whichever worker takes the round.
void AnnealSolver::_Anneal_MT(MTRand&, void* annealer, void* rng, void* moves) {
    static_cast<Annealer*>(annealer)->run(*static_cast<uint64_t*>(moves), *static_cast<MTRand*>(rng));
}

// The time left is the run's, counted from its beginning: reading and
// preparation have used some of the limit already.
void AnnealSolver::_followMoveRate() {
    if (_movesPerSecond <= 0.0)
        return;
    const double left = _options.runClock.left(_options.maxSecs);
    _annealer.setBudget(_annealer.movesDone() + uint64_t(_movesPerSecond * left));
}

void AnnealSolver::adopt(const NodeMapping& mapping) {
    const Agent incoming(_holder, mapping);
    if (!(incoming.getFinalScore() < _annealer.bestScore()))
        return;
    _annealer.moveTo(mapping);
    _keepBest();
}

void AnnealSolver::_keepBest() {
    Agent* agent = _poolAgents()[0];
    if (!(_annealer.bestScore() < agent->getFinalScore()))
        return;
    agent->setMapping(_annealer.best());
    _CalcScores();
}
