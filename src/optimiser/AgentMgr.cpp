#include "optimiser/AgentMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "base/NumberWord.h"
#include "precalc/DataHolder.h"
#include "agent/Agent.h"

namespace {

// A score that is not a number sorts after every number, so that the sort
// always sees a strict weak order.
bool scoreBelow(double a, double b) {
    if (std::isnan(b))
        return !std::isnan(a);
    return a < b;
}

// An agent beside its final score: a comparison of two of these reads no
// agent, where one of two agents misses the cache twice in a large pool.
struct ScoredAgent {
    double score;
    Agent* agent;
};

// std::sort makes the same comparisons and moves on the pairs as it would on
// the agents, so the order comes out the same, ties included.
template <typename Below>
void sortWithScores(std::vector<Agent*>& agents, Below below) {
    std::vector<ScoredAgent> scored(agents.size());
    for (size_t i = 0; i < agents.size(); ++i)
        scored[i] = {agents[i]->getFinalScore(), agents[i]};
    std::sort(scored.begin(), scored.end(), below);
    for (size_t i = 0; i < agents.size(); ++i)
        agents[i] = scored[i].agent;
}

}  // namespace

void sortAgentsByScore(std::vector<Agent*>& agents) {
    sortWithScores(agents, [](const ScoredAgent& a, const ScoredAgent& b) { return scoreBelow(a.score, b.score); });
}

bool AgentPtrCmp(const Agent* a, const Agent* b) { return scoreBelow(a->getFinalScore(), b->getFinalScore()); }

AgentMgr::AgentMgr(const DataHolder& holder) : _holder(holder) {}

AgentMgr::~AgentMgr() {
    for (Agent* agent : _agents)
        delete agent;
    for (Agent* agent : _recycled)
        delete agent;
}

Agent* AgentMgr::newAgent() {
    if (_recycled.empty())
        return new Agent(_holder, _holder.varMapping());
    Agent* agent = _recycled.back();
    _recycled.pop_back();
    return agent;
}

// Life is reset here, where the caller has just read the agent, not when it is
// handed out again: a child is then not touched on the main thread at all.
void AgentMgr::deleteAgent(Agent* agent) {
    agent->setLife(0);
    _recycled.push_back(agent);
}

void AgentMgr::Compact() {
    auto firstGap = std::find(_agents.begin(), _agents.end(), nullptr);
    if (firstGap == _agents.end())
        return;
    _agents.erase(std::remove(firstGap, _agents.end(), nullptr), _agents.end());
    if (!_recycled.empty()) {
        delete _recycled.back();
        _recycled.pop_back();
    }
}

void AgentMgr::Sort() { sortAgentsByScore(_agents); }

void AgentMgr::SortForDuplicateRemoval() {
    sortWithScores(_agents, [](const ScoredAgent& a, const ScoredAgent& b) {
        if (scoreBelow(a.score, b.score))
            return true;
        if (scoreBelow(b.score, a.score))
            return false;
        return memcmp(a.agent->mapping().hash, b.agent->mapping().hash, sizeof a.agent->mapping().hash) < 0;
    });
}

std::vector<Agent*> AgentMgr::AgentsWithTiedScores() const {
    struct Indexed {
        double score;
        size_t index;
    };
    std::vector<Indexed> order(_agents.size());
    for (size_t i = 0; i < _agents.size(); ++i)
        order[i] = {_agents[i]->getFinalScore(), i};
    auto below = [](const Indexed& a, const Indexed& b) { return scoreBelow(a.score, b.score); };
    std::sort(order.begin(), order.end(), below);
    std::vector<uint8_t> tied(_agents.size(), 0);
    for (size_t first = 0, end; first < order.size(); first = end) {
        end = first + 1;
        while (end < order.size() && !below(order[first], order[end]))
            ++end;
        for (size_t k = first; end - first > 1 && k < end; ++k)
            tied[order[k].index] = 1;
    }
    std::vector<Agent*> agents;
    for (size_t i = 0; i < _agents.size(); ++i)
        if (tied[i])
            agents.push_back(_agents[i]);
    return agents;
}

void AgentMgr::DropDuplicates() {
    const size_t size = _agents.size();
    size_t removed = 0;
    size_t i = 0;
    while (i + 1 < size) {
        const double score = _agents[i]->getFinalScore();
        if (!(_agents[i + 1]->getFinalScore() == score)) {
            ++i;
            continue;
        }
        size_t k = i + 1;
        for (; k < size && _agents[k]->getFinalScore() == score; ++k) {
            if (memcmp(_agents[k]->mapping().hash, _agents[i]->mapping().hash, sizeof _agents[i]->mapping().hash) == 0) {
                deleteAgent(_agents[k]);
                _agents[k] = nullptr;
                ++removed;
            }
        }
        i = k;
    }
    if (removed > 0)
        Compact();
}

void AgentMgr::serialize(StateLines& lines) {
    for (Agent* agent : _agents)
        agent->serialize(lines);
}

bool AgentMgr::unserialize(const std::string& key, const std::string& value) {
    if (key.compare(0, 6, "AGENT_") == 0)
        return _current && _current->unserialize(key, value);
    if (key != "AGENT")
        return false;

    // Before preparation there is no default mapping: an empty record would
    // pass the count check and give an agent without positions.
    if (!_holder.precalculated()) {
        puts("AgentMgr::unserialize: ERROR: agent record before the networks are prepared!");
        return false;
    }
    const NodeMapping& defaults = _holder.varMapping();
    const size_t positions = defaults.size();
    NodeMapping mapping;
    bool valid = true;
    std::istringstream in(value);
    std::string word;
    while (in >> word) {
        uint32_t id = 0;
        if (readNumberWord(word, id) != NumberWord::kRead) {
            printf("AgentMgr::unserialize: ERROR: \"%s\" is not a node id\n", word.c_str());
            return false;
        }
        // The default mapping holds every variable id at position id - 1 and 0
        // beyond: an id that names no variable node leaves its position empty.
        uint32_t kept = 0;
        if (id > positions)
            valid = false;
        else if (id > 0)
            kept = defaults.ids[id - 1];
        mapping.ids.push_back(kept);
    }
    if (mapping.size() != positions) {
        printf("AgentMgr::unserialize: ERROR: %u nodes in mapping, but should be %u!\n", unsigned(mapping.size()),
               unsigned(positions));
        return false;
    }

    Agent* agent = new Agent(_holder, mapping);
    if (valid && agent->sanityCheck()) {
        // A state searched under another objective may leave G1 proteins unpaired.
        if (agent->objective().keepsG1Paired()) agent->makeDirty();
        _agents.push_back(agent);
        _current = agent;
    } else {
        puts("WARNING: Failed to load Agent, mapping is incorrect or incompatible with current settings!");
        // Freed, not recycled: newAgent hands recycled agents out with their
        // mapping, and a scout's shuffle keeps a broken mapping broken.
        delete agent;
    }
    return true;
}
