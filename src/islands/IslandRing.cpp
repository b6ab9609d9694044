/*
 * Runs the ring's rounds: islands come from the state's lines or from Init(), Update() advances
 * them, and after each round their best agents are copied into the ring's own pool. When linked,
 * every process holds an Island object for every index, but only those marked here have agents and
 * run; the others stay empty so that indices agree everywhere. The linked steps exchange messages,
 * so all processes must go through them in the same order. Agents are taken from the front of an
 * island's list as its best, so those lists must be kept sorted.
 */
#include "islands/IslandRing.h"

#include <cstdio>
#include <exception>
#include <map>
#include <sstream>

#include "islands/ProcessLink.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"
#include "threads/JobStream.h"

IslandRing::IslandRing(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool)
    : AlgoBase(ALGO_ISLANDS, holder, options, pool) {}

IslandRing::~IslandRing() = default;

namespace {
// Tags of the ring's messages between processes.
const int kMigrantTag = 1;
const int kStateTag = 2;

// An island's state lines on a process that does not lead, gathered to be
// sent to the leader, which writes the file.
struct LinesAsText : StateLines {
    // Each line ends in a line feed, on which the leader splits the text again.
    std::string text;
    void AddLine(const std::string& line, bool) override { text += line + "\n"; }
};
}  // namespace

// With 5 islands on 2 processes, islands 0, 2 and 4 run on process 0, and 1 and 3 on process 1.
uint32_t IslandRing::_processOf(size_t island) const { return _link ? uint32_t(island % _link->processes()) : 0; }

IslandRing::Island& IslandRing::_addIsland(bool colony) {
    const uint32_t index = uint32_t(_islands.size());
    // The seed depends only on the run's seed and the index, so an island gets the same one
    // whether a state line or Init() adds it, and in whichever process.
    const uint64_t seed = jobStreamKey(_runSeed, kIslandPhase, index, 0);
    std::unique_ptr<Island> island(new Island(_holder));
    if (colony)
        island->colony.reset(new BeeColony(_holder, _options, _pool, seed));
    else
        island->annealer.reset(
            new AnnealSolver(_holder, _options, _pool, seed, "Island " + std::to_string(index) + " annealer"));
    island->solver().Link(island->agents);
    island->here = !_link || _processOf(index) == _link->process();
    // Islands are held by pointer, so the returned reference and _loading stay valid while the
    // vector grows.
    _islands.push_back(std::move(island));
    return *_islands.back();
}

void IslandRing::Init() {
    _loading = nullptr;
    if (!_islands.empty() && _islands.size() > _options.islands)
        printf("Islands: the state holds %u islands, going on with all of them\n", unsigned(_islands.size()));
    // With 4 islands asked for, 2 of them colonies, and 1 given by the state, this adds island 1
    // as a colony and islands 2 and 3 as annealers.
    while (_islands.size() < _options.islands)
        _addIsland(_islands.size() < _options.islandColonies);
    // Agents of a state saved without islands, or of --start.
    std::vector<Agent*>& loose = _poolAgents();
    // Needs at least one island. The agents change owner here: were they left in the ring's pool
    // too, _gatherLeaders() would delete them while island 0 still uses them.
    std::vector<Agent*>& first = _agentsIn(_islands[0]->agents);
    first.insert(first.end(), loose.begin(), loose.end());
    loose.clear();
    for (size_t k = 0; k < _islands.size(); ++k) {
        Island& island = *_islands[k];
        const char* algorithm = island.colony ? "bee colony" : "simulated annealing";
        if (_link)
            printf("Island %u: %s on process %u\n", unsigned(k), algorithm, _processOf(k));
        else
            printf("Island %u: %s\n", unsigned(k), algorithm);
        if (island.here) {
            island.solver().Init();
            continue;
        }
        // Its own process loaded the same agents.
        for (Agent* agent : _agentsIn(island.agents))
            island.agents.deleteAgent(agent);
        // The deleted agents' pointers must go; the empty list then marks the island as having no
        // leader or migrants in this process.
        _agentsIn(island.agents).clear();
        island.running = false;
    }
    _gatherLeaders();
}

// Annealers are started first and collected last, so their jobs overlap with the colonies'
// updates, which run one after another in this thread.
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
        // Each annealer has its own try, so one that throws does not keep the rest from being
        // collected. The first exception is the one passed on.
        try {
            annealer->finishRound();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    // Due after rounds 10, 20 and so on, counted from this ring's start, as the state holds no
    // round number.
    if (_round % kMigrationRounds == 0)
        _migrate();
    _gatherLeaders();
    bool goesOn = false;
    for (const std::unique_ptr<Island>& island : _islands)
        goesOn = goesOn || island->running;
    // A process whose own islands have all stopped goes on as long as another's still run, because
    // it must keep taking part in the exchanges.
    if (_link)
        goesOn = _link->anyOf(goesOn);
    if (goesOn)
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
    // Copying first keeps an agent from travelling two islands in one migration. The list of an
    // island elsewhere is empty, so leaving[k] stays empty for it.
    for (size_t k = 0; k < count; ++k) {
        const std::vector<Agent*>& agents = _islands[k]->agents.agents();
        for (size_t a = 0; a < agents.size() && a < kMigrants; ++a) {
            leaving[k].emplace_back(new Agent(_holder, agents[a]->mapping()));
            leaving[k].back()->copyFrom(*agents[a]);
        }
    }
    // Every message goes out before any is awaited, so no two processes wait
    // for each other.
    for (size_t k = 0; k < count; ++k)
        if (_islands[k]->here && !_islands[(k + 1) % count]->here)
            _link->send(_processOf(k + 1), kMigrantTag, _wordsOf(leaving[k]));
    for (size_t k = 0; k < count; ++k) {
        Island& receiver = *_islands[(k + 1) % count];
        if (!receiver.here)
            continue;
        if (!_islands[k]->here)
            leaving[k] = _agentsOf(_link->receive(_processOf(k), kMigrantTag));
        // An annealer is offered only the best migrant, as a mapping; its own agents are not
        // replaced here.
        if (receiver.annealer) {
            if (!leaving[k].empty())
                receiver.annealer->adopt(leaving[k][0]->mapping());
            continue;
        }
        std::vector<Agent*>& agents = _agentsIn(receiver.agents);
        // Best migrant against the worst agent, the next against the next worst.
        for (size_t m = 0; m < leaving[k].size() && m < agents.size(); ++m) {
            Agent* replaced = agents[agents.size() - 1 - m];
            if (leaving[k][m]->getFinalScore() < replaced->getFinalScore())
                replaced->copyFrom(*leaving[k][m]);
        }
        // Restores best-first order, on which _gatherLeaders() and the next migration rely.
        receiver.agents.Sort();
    }
    if (_link)
        _link->waitSends();
}

// The ids are joined without separators or scores; _agentsOf() finds the borders from the number
// of positions, which must be equal on both sides.
std::vector<uint32_t> IslandRing::_wordsOf(const std::vector<std::unique_ptr<Agent>>& agents) const {
    std::vector<uint32_t> words;
    for (const std::unique_ptr<Agent>& agent : agents)
        words.insert(words.end(), agent->mapping().ids.begin(), agent->mapping().ids.end());
    return words;
}

std::vector<std::unique_ptr<Agent>> IslandRing::_agentsOf(const std::vector<uint32_t>& words) const {
    const size_t positions = _holder.varMapping().size();
    std::vector<std::unique_ptr<Agent>> agents;
    // With 3 positions, 7 words give two agents and the last word is dropped. Without the test for
    // 0 positions the loop would never advance.
    for (size_t start = 0; positions > 0 && start + positions <= words.size(); start += positions) {
        NodeMapping mapping;
        mapping.ids.assign(words.begin() + start, words.begin() + start + positions);
        agents.emplace_back(new Agent(_holder, mapping));
    }
    return agents;
}

// The pool owns copies, so deleting last round's leaders leaves the islands' agents untouched.
void IslandRing::_gatherLeaders() {
    std::vector<Agent*>& leaders = _poolAgents();
    for (Agent* agent : leaders)
        _mgr->deleteAgent(agent);
    leaders.clear();
    if (_link) {
        _gatherLinkedLeaders();
        return;
    }
    for (const std::unique_ptr<Island>& island : _islands) {
        if (island->agents.agents().empty())
            continue;
        Agent* copy = _mgr->newAgent();
        copy->copyFrom(*island->agents.agents()[0]);
        leaders.push_back(copy);
    }
    _mgr->Sort();
}

void IslandRing::_gatherLinkedLeaders() {
    // Per island here with agents: its index, then its leader's ids.
    std::vector<uint32_t> mine;
    for (size_t k = 0; k < _islands.size(); ++k) {
        const std::vector<Agent*>& agents = _islands[k]->agents.agents();
        if (!_islands[k]->here || agents.empty())
            continue;
        // With 3 positions, island 2 led by ids 5, 0, 1 adds the record 2 5 0 1.
        mine.push_back(uint32_t(k));
        mine.insert(mine.end(), agents[0]->mapping().ids.begin(), agents[0]->mapping().ids.end());
    }
    // Called even when this process has no record to give, since the others gather too.
    const std::vector<uint32_t> all = _link->gather(mine);
    const size_t record = 1 + _holder.varMapping().size();
    // Keyed by index, so the copies enter the pool in island order whatever order the records came
    // in, the same on every process before sorting.
    std::map<uint32_t, std::vector<uint32_t>> byIsland;
    for (size_t start = 0; start + record <= all.size(); start += record)
        byIsland[all[start]].assign(all.begin() + start + 1, all.begin() + start + record);
    for (const auto& entry : byIsland) {
        Agent* copy = _mgr->newAgent();
        copy->copyFrom(*_agentsOf(entry.second)[0]);
        _poolAgents().push_back(copy);
    }
    _mgr->Sort();
}

void IslandRing::serialize(StateLines& lines) {
    // Without islands the pool's agents are written without an ISLAND line, the form that Init()
    // hands to the first island once read back.
    if (_islands.empty()) {
        AlgoBase::serialize(lines);
        return;
    }
    if (_link) {
        _serializeLinked(lines);
        return;
    }
    for (size_t k = 0; k < _islands.size(); ++k) {
        lines.AddCmd("ISLAND", std::to_string(k) + (_islands[k]->colony ? " colony" : " anneal"), false);
        _islands[k]->solver().serialize(lines);
    }
}

void IslandRing::_serializeLinked(StateLines& lines) {
    if (!_link->leads()) {
        // The messages do not name their island. Both sides go through the islands in ascending
        // order, so the leader's receives from one process match that process's sends.
        for (std::unique_ptr<Island>& island : _islands) {
            if (!island->here)
                continue;
            LinesAsText text;
            island->solver().serialize(text);
            _link->send(0, kStateTag, wordsOfText(text.text));
        }
        _link->waitSends();
        return;
    }
    for (size_t k = 0; k < _islands.size(); ++k) {
        lines.AddCmd("ISLAND", std::to_string(k) + (_islands[k]->colony ? " colony" : " anneal"), false);
        if (_islands[k]->here) {
            _islands[k]->solver().serialize(lines);
            continue;
        }
        std::string text;
        if (!textOfWords(_link->receive(_processOf(k), kStateTag), text)) {
            printf("IslandRing: ERROR: the lines of island %u came garbled from process %u\n", unsigned(k),
                   _processOf(k));
            // The ISLAND line is already written, so the later indices still count up without a
            // gap, and the remaining messages are still received.
            continue;
        }
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.AddLine(line, false);
    }
}

bool IslandRing::unserialize(const std::string& key, const std::string& value) {
    if (key != "ISLAND")
        return _loading ? _loading->solver().unserialize(key, value) : AlgoBase::unserialize(key, value);
    std::istringstream in(value);
    std::string index, algorithm, rest;
    in >> index >> algorithm;
    const bool colony = algorithm == "colony";
    // With two islands read, "2 colony" is accepted, while "3 colony", "02 colony" and "2 colony
    // x" are refused. The index is compared as text, so it must be written exactly as serialize()
    // writes it.
    if (index != std::to_string(_islands.size()) || (!colony && algorithm != "anneal") || (in >> rest)) {
        printf("IslandRing: ERROR: expected \"ISLAND %u colony\" or \"ISLAND %u anneal\"\n", unsigned(_islands.size()),
               unsigned(_islands.size()));
        return false;
    }
    // Later lines go to this island until the next ISLAND line, or until Init() ends loading.
    _loading = &_addIsland(colony);
    return true;
}

// Agents may still be in the ring's pool, read before any ISLAND line, or already in an island, so
// both places are checked.
bool IslandRing::IsEmpty() const {
    if (!AlgoBase::IsEmpty())
        return false;
    for (const std::unique_ptr<Island>& island : _islands)
        if (!island->agents.agents().empty())
            return false;
    return true;
}

// Undoes the Link() that _addIsland() made between each solver and its island's agents.
void IslandRing::_OnUnlink() {
    for (std::unique_ptr<Island>& island : _islands)
        island->solver().Unlink();
}
