#pragma once
// The status lines show the pair-score mean of the best agents after every
// round. Without the pair term no agent keeps its pair scores, and the new
// best agents are mostly children of the last ones, a few positions apart.
// This keeps the pair scores of the last agents it was asked for and, for an
// agent close to one of them, recomputes only the positions that the
// difference can change. Each score and the ordered sum are those of
// Agent::getPairSumScore: the mean is the same to the last bit.
#include <cstdint>
#include <vector>

class Agent;

class PairSumReuse {
public:
    // Agent::getPairSumScore, and cached on the agent as that caches it.
    double meanPairScore(const Agent& agent);

private:
    struct Scored {
        std::vector<uint32_t> ids;   // the mapping the scores belong to
        std::vector<double> scores;  // per position
    };
    // The kept mapping that differs from `ids` in the fewest positions, if
    // few enough for a partial recomputation to pay; nullptr otherwise.
    const Scored* _closest(const std::vector<uint32_t>& ids) const;
    // Lists in _staleList the positions whose score can differ between the
    // agent and `near`: those holding another node, and those whose node
    // neighbours a node that moved.
    void _markStale(const Agent& agent, const Scored& near);

    std::vector<Scored> _kept;  // oldest first
    std::vector<uint8_t> _stale;  // whether a position is in _staleList
    std::vector<uint32_t> _staleList;
};
