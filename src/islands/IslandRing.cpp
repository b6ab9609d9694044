#include "islands/IslandRing.h"

#include <cstdio>
#include <exception>
#include <sstream>

#include "main/ProgramState.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "shared/Agent.h"
#include "threads/JobStream.h"

IslandRing::IslandRing(const DataHolder& holder, ThreadPool* pool) : AlgoBase(ALGO_ISLANDS, holder, pool) {}

IslandRing::~IslandRing() = default;

IslandRing::Island& IslandRing::_addIsland(bool colony) {
    const uint32_t index = uint32_t(_islands.size());
    const uint64_t seed = jobStreamKey(_runSeed, kIslandPhase, index, 0);
    std::unique_ptr<Island> island(new Island(_holder));
    if (colony)
        island->colony.reset(new BeeColony(_holder, _pool, seed));
    else
        island->annealer.reset(new AnnealSolver(_holder, _pool, seed, "Island " + std::to_string(index) + " annealer"));
    island->solver().Link(island->agents);
    _islands.push_back(std::move(island));
    return *_islands.back();
}

void IslandRing::Init() {
    _loading = nullptr;
    if (!_islands.empty() && _islands.size() > _settings.islands)
        printf("Islands: the state holds %u islands, going on with all of them\n", unsigned(_islands.size()));
    while (_islands.size() < _settings.islands)
        _addIsland(_islands.size() < _settings.islandColonies);
    // Agents of a state saved without islands, or of --start.
    std::vector<Agent*>& loose = _mgr->_agents;
    std::vector<Agent*>& first = _islands[0]->agents._agents;
    first.insert(first.end(), loose.begin(), loose.end());
    loose.clear();
    for (size_t k = 0; k < _islands.size(); ++k) {
        printf("Island %u: %s\n", unsigned(k), _islands[k]->colony ? "bee colony" : "simulated annealing");
        _islands[k]->solver().Init();
    }
    _gatherLeaders();
}

bool IslandRing::Update() {
    ++_round;
    std::vector<AnnealSolver*> annealing;
    for (std::unique_ptr<Island>& island : _islands)
        if (island->running && island->annealer) {
            if (island->annealer->startRound())
                annealing.push_back(island->annealer.get());
            else
                island->running = false;
        }
    // The annealers' rounds are collected even when a colony's job let out
    // an exception (refused memory): their jobs use the islands.
    std::exception_ptr failure;
    try {
        for (std::unique_ptr<Island>& island : _islands)
            if (island->running && island->colony && !island->colony->Update())
                island->running = false;
    } catch (...) {
        failure = std::current_exception();
    }
    for (AnnealSolver* annealer : annealing) {
        try {
            annealer->finishRound();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    if (_round % kMigrationRounds == 0)
        _migrate();
    _gatherLeaders();
    for (const std::unique_ptr<Island>& island : _islands)
        if (island->running)
            return true;
    puts("Islands: no island can go on");
    return false;
}

void IslandRing::_migrate() {
    const size_t count = _islands.size();
    if (count < 2)
        return;
    // Every island's emigrants are copied before any island takes some in.
    std::vector<std::vector<std::unique_ptr<Agent>>> leaving(count);
    for (size_t k = 0; k < count; ++k) {
        const std::vector<Agent*>& agents = _islands[k]->agents._agents;
        for (size_t a = 0; a < agents.size() && a < kMigrants; ++a) {
            leaving[k].emplace_back(new Agent(_holder, agents[a]->_mapping));
            leaving[k].back()->copyFrom(*agents[a]);
        }
    }
    for (size_t k = 0; k < count; ++k) {
        Island& receiver = *_islands[(k + 1) % count];
        if (receiver.annealer) {
            if (!leaving[k].empty())
                receiver.annealer->adopt(leaving[k][0]->_mapping);
            continue;
        }
        std::vector<Agent*>& agents = receiver.agents._agents;
        // Best migrant against the worst agent, the next against the next worst.
        for (size_t m = 0; m < leaving[k].size() && m < agents.size(); ++m) {
            Agent* replaced = agents[agents.size() - 1 - m];
            if (leaving[k][m]->getFinalScore() < replaced->getFinalScore())
                replaced->copyFrom(*leaving[k][m]);
        }
        receiver.agents.Sort();
    }
}

void IslandRing::_gatherLeaders() {
    std::vector<Agent*>& leaders = _mgr->_agents;
    for (Agent* agent : leaders)
        _mgr->deleteAgent(agent);
    leaders.clear();
    for (const std::unique_ptr<Island>& island : _islands) {
        if (island->agents._agents.empty())
            continue;
        Agent* copy = _mgr->newAgent();
        copy->copyFrom(*island->agents._agents[0]);
        leaders.push_back(copy);
    }
    _mgr->Sort();
}

void IslandRing::serialize(ProgramState& state) {
    if (_islands.empty()) {
        AlgoBase::serialize(state);
        return;
    }
    for (size_t k = 0; k < _islands.size(); ++k) {
        state.AddCmd("ISLAND", std::to_string(k) + (_islands[k]->colony ? " colony" : " anneal"), false);
        _islands[k]->solver().serialize(state);
    }
}

bool IslandRing::unserialize(const std::string& key, const std::string& value) {
    if (key != "ISLAND")
        return _loading ? _loading->solver().unserialize(key, value) : AlgoBase::unserialize(key, value);
    std::istringstream in(value);
    std::string index, algorithm, rest;
    in >> index >> algorithm;
    const bool colony = algorithm == "colony";
    if (index != std::to_string(_islands.size()) || (!colony && algorithm != "anneal") || (in >> rest)) {
        printf("IslandRing: ERROR: expected \"ISLAND %u colony\" or \"ISLAND %u anneal\"\n", unsigned(_islands.size()),
               unsigned(_islands.size()));
        return false;
    }
    _loading = &_addIsland(colony);
    return true;
}

bool IslandRing::IsEmpty() const {
    if (!AlgoBase::IsEmpty())
        return false;
    for (const std::unique_ptr<Island>& island : _islands)
        if (!island->agents._agents.empty())
            return false;
    return true;
}

void IslandRing::_OnUnlink() {
    for (std::unique_ptr<Island>& island : _islands)
        island->solver().Unlink();
}
