#include "agent/PairSumReuse.h"

#include <algorithm>

#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"

namespace {

// The status lines ask for five agents a round; a few more reach back to the
// parents of new ones.
const size_t kKept = 8;

}  // namespace

double PairSumReuse::meanPairScore(const Agent& agent) {
    // With the pair term the agent keeps its own scores; with one-way links a
    // position's score depends on more than its node's neighbours.
    if (!agent._pairSumDirty || agent._settings->pairsumActive || agent._holder->directedEdges())
        return agent.getPairSumScore();
    Scored entry;
    if (_kept.size() == kKept) {
        entry = std::move(_kept.front());
        _kept.erase(_kept.begin());
    }
    if (const Scored* near = _closest(agent._mapping.ids)) {
        _markStale(agent, *near);
        entry.scores = near->scores;
        agent.getPairScoresAt(_staleList, entry.scores);
    } else {
        agent.getPairScores(entry.scores);
    }
    entry.ids = agent._mapping.ids;
    double sum = 0.0;
    for (double score : entry.scores)
        sum += score;
    agent._pairSumScore = sum / agent._mapping.size();
    agent._pairSumDirty = false;
    _kept.push_back(std::move(entry));
    return agent._pairSumScore;
}

const PairSumReuse::Scored* PairSumReuse::_closest(const std::vector<uint32_t>& ids) const {
    // Beyond this many moved positions their neighbourhoods cover most of
    // the mapping anyway.
    size_t fewest = ids.size() / 16 + 8;
    const Scored* closest = nullptr;
    const size_t kBlock = 256;  // counted without a test per position
    for (const Scored& kept : _kept) {
        size_t differing = 0;
        for (size_t first = 0; first < ids.size() && differing < fewest; first += kBlock)
            for (size_t p = first; p < std::min(first + kBlock, ids.size()); ++p)
                differing += kept.ids[p] != ids[p];
        if (differing < fewest) {
            fewest = differing;
            closest = &kept;
        }
    }
    return closest;
}

void PairSumReuse::_markStale(const Agent& agent, const Scored& near) {
    const DataHolder& h = *agent._holder;
    const unsigned v = h.settings().varGroup;
    const std::vector<uint32_t>& ids = agent._mapping.ids;
    auto mark = [&](uint32_t p) {
        if (!_stale[p]) {
            _stale[p] = 1;
            _staleList.push_back(p);
        }
    };
    auto markNeighbours = [&](uint32_t id) {
        if (id == 0)
            return;
        for (uint32_t k = h.neighborStart(v)[id]; k < h.neighborStart(v)[id + 1]; ++k)
            mark(agent._indexv[h.neighborIds(v)[k] - 1]);
    };
    _stale.assign(ids.size(), 0);
    _staleList.clear();
    // Both mappings arrange the same nodes: those that moved are the new
    // nodes of the differing positions.
    for (size_t p = 0; p < ids.size(); ++p) {
        if (ids[p] == near.ids[p])
            continue;
        mark(uint32_t(p));
        markNeighbours(ids[p]);
    }
}
