#pragma once
// One candidate alignment: an arrangement of all variable-group nodes over the
// positions of a mapping whose reference side (DataHolder::refMapping) never
// moves. Scores are costs (lower is better), computed lazily and cached with a
// stale flag each; every mapping change sets the flags.
//
// An agent is used by one thread at a time: the score getters are const but
// fill the caches. The DataHolder, its settings and the nodes are shared and
// read-only.
#include <cstdint>
#include <string>
#include <vector>

#include "base/StateLines.h"
#include "base/GEDInfo.h"
#include "objectives/Objective.h"
#include "precalc/NodeMapping.h"

class DataHolder;
class PairScores;
class UserSettings;

class Agent : public Serializable {
public:
    // A fresh individual with the mapping `start`, every cache stale, life 0 and
    // health basicHealth. `h` must outlive the agent.
    Agent(const DataHolder& h, const NodeMapping& start);
    virtual ~Agent() = default;
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    // Queues the AGENT, AGENT_LIFE and AGENT_HEALTH lines of this agent.
    void serialize(StateLines& lines) override;
    // Accepts "AGENT_LIFE" and "AGENT_HEALTH"; false for any other key. The
    // mapping itself is read by the agent pool.
    bool unserialize(const std::string& key, const std::string& value) override;

    // Becomes a copy of `other` as a fresh individual: mapping, index vector,
    // caches and flags are taken over; life is 0 and health basicHealth.
    void copyFrom(const Agent& other);
    // Exchanges the nodes of positions i and j and marks stale every cache the
    // exchange can change; an up-to-date whole-mapping GED tally is updated
    // instead, at a cost proportional to the degrees at i and j. Under an
    // objective that keeps G1 paired, a swap that would unpair a G1 protein
    // changes nothing. REQUIRES: i, j < _mapping.size().
    void _swapMappingPos(unsigned i, unsigned j);
    // Between these calls every swap stays among the `count` distinct
    // `positions`: an up-to-date GED tally then follows the whole group once,
    // at the end, instead of every swap. No score may be read in between.
    void beginGroupedSwaps(const uint32_t* positions, unsigned count);
    void endGroupedSwaps();
    // Marks every cache stale and rebuilds the index vector; call after
    // assigning a whole mapping. Under an objective that keeps G1 paired it
    // first pairs G1's unpaired proteins.
    void makeDirty();
    // Verifies the invariants of a consistent agent. On the first broken one it
    // prints "SANITY CHECK FAILED" with the cause to standard error and returns
    // false; the agent is not repaired.
    bool sanityCheck() const;

    // Pair score of position p; cached per position while the pair term counts
    // (without it no swap keeps the cache, and every read computes).
    double getPairScore(unsigned p) const;
    // Adds the GED tallies of position p to `info`.
    void getPairGED(unsigned p, GEDInfo& info) const;
    // Means over all positions of the pair tables; not cached.
    double getGraphletSumScore() const;
    double getNodeDistSumScore() const;
    double getSeqSimSumScore() const;
    // Mean pair score (cached): the scores of all positions summed in order,
    // divided by their number.
    double getPairSumScore() const;
    // getPairScore of every position.
    void getPairScores(std::vector<double>& scores) const;
    // scores[p] = getPairScore(p) for the listed positions. REQUIRES: scores
    // holds a value for every position.
    void getPairScoresAt(const std::vector<uint32_t>& positions, std::vector<double>& scores) const;
    // Brings _gedInfo up to date.
    void _UpdateMappingGED() const;
    // Whole-mapping GED cost normalised by DataHolder::worstGEDScore (cached).
    double getGEDScore() const;
    // Recomputes _finalScore, the weighted mean of the active terms. With no
    // active term it is NaN (0 / 0).
    void _CalcFinalScore() const;
    double getFinalScore() const {
        if (_finalDirty)
            _CalcFinalScore();
        return _finalScore;
    }
    // The figures the objective reads, brought up to date.
    ObjectiveCounts objectiveCounts() const;
    const Objective& objective() const { return _objective; }
    // Whether no alignment can score better: edge correctness 1 under the
    // final score of the configuration keys, else the objective's cost 0.
    bool reachesBest() const;
    // Share of the smaller network's links kept with the same direction(s).
    // NaN or infinite when the smaller network has no link.
    double getEdgeCorrectness() const;

    // Read access for the optimiser, the run control and the report.
    const DataHolder& holder() const { return *_holder; }
    const UserSettings& settings() const { return *_settings; }
    const NodeMapping& mapping() const { return _mapping; }
    const NodeMapping& refMapping() const { return _refMapping; }
    // [id - 1] = position of variable node id.
    const std::vector<uint32_t>& indexv() const { return _indexv; }
    // The graphlet score of each position's pair, brought up to date.
    const std::vector<double>& graphletValues() const;
    // The whole-mapping tally as last computed; up to date after the edge
    // correctness or the final score was read.
    const GEDInfo& gedInfo() const { return _gedInfo; }
    bool finalScoreStale() const { return _finalDirty; }
    bool pairSumStale() const { return _pairSumDirty; }
    float getHealth() const { return health; }
    void setHealth(float value) { health = value; }
    uint32_t getLife() const { return life; }
    void setLife(uint32_t value) { life = value; }

    // Replaces the mapping and marks every cache stale.
    void setMapping(const NodeMapping& mapping) {
        _mapping = mapping;
        makeDirty();
    }
    // Lets `edit` rearrange the mapping in place, then marks every cache stale.
    template <typename Edit>
    void editMapping(Edit edit) {
        edit(_mapping);
        makeDirty();
    }
    // The mapping hash computed for the current ids.
    void storeHash(const uint64_t hash[2]) {
        _mapping.hash[0] = hash[0];
        _mapping.hash[1] = hash[1];
        _mapping.hashValid = true;
    }
    // Bytes of the agent and its per-position lists.
    size_t memoryBytes() const;

private:
    // Fills the pair-sum cache from scores it kept of a near mapping.
    friend class PairSumReuse;
    friend class TestAccess;

    // The cached scores are undefined while their flag is set.
    const DataHolder* _holder;
    mutable double _gedScore = 0.0;
    mutable double _pairSumScore = 0.0;
    mutable double _finalScore = 0.0;
    float health;
    uint32_t life = 0;
    // Beside the final score and health, which the selection reads of every
    // agent of the pool: one cache line serves it.
    mutable bool _finalDirty = true;
    mutable bool _gedDirty = true;
    mutable bool _pairSumDirty = true;
    mutable bool _gedInfoDirty = true;
    mutable GEDInfo _gedInfo;
    NodeMapping _mapping;
    const NodeMapping& _refMapping;
    mutable std::vector<double> _pairScores;
    mutable std::vector<uint8_t> _pairDirty;  // 1: _pairScores entry stale
    std::vector<uint32_t> _indexv;            // [id - 1] = position of variable node id
    // The graphlet score of each position's pair: the worst-position scan
    // reads it in order, not the scores at random. A swap only marks its
    // positions stale, so a run that weighs no graphlet term and scans no
    // worst positions never reads the scores it would change.
    mutable std::vector<double> _graphletValues;
    mutable std::vector<uint8_t> _graphletStale;  // 1: entry to be read again
    mutable std::vector<uint32_t> _staleGraphletPositions;
    const UserSettings* _settings;

    double _weightedTermsScore() const;
    using PairScore = double (PairScores::*)(uint32_t, uint32_t) const;
    // The mean over the positions of one of the pair scores.
    double _scoreMean(PairScore score) const;
    // The index vector and the graphlet values from the whole mapping, in one pass.
    void _rebuildPositionTables();
    void _markGraphletStale(unsigned p);
    void _markPairsAroundDirty(unsigned p);
    void _markScoresDirty();
    double _computePairScore(unsigned p) const;
    // Calls use(p, getPairScore(p)) for p = position(i), i from 0 to count - 1.
    template <typename Position, typename Use>
    void _forEachPairScore(unsigned count, Position position, Use use) const;

    // The group of beginGroupedSwaps and its share of the tally before them.
    std::vector<uint32_t> _groupPositions;
    GEDInfo _groupShareBefore;
    bool _swapsGrouped = false;

    Objective _objective;
    // G2's links between partnered proteins, kept only under s3.
    mutable uint32_t _inducedLinks = 0;
    mutable bool _inducedDirty = true;
};
