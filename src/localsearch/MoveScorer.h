#pragma once
// The change in an alignment's final score caused by one move, in time
// proportional to the degrees of the nodes involved. A move exchanges the
// variable nodes of two positions; when one of the two is empty, the other's
// node moves to a position paired with a reference node alone or with nothing.
//
// The scorer keeps its own copy of the mapping and running totals of every
// final-score term: the whole GED tally (exact integers), the pair scores and
// their sum, and the sums of the pair tables. The floating-point totals are
// rebuilt from the mapping every kRescoreInterval commits, so rounding does not
// accumulate. A scorer is used by one thread; the DataHolder is shared.
#include <cstdint>
#include <vector>

#include "base/GEDInfo.h"
#include "objectives/Objective.h"
#include "precalc/NodeMapping.h"

class DataHolder;
class PairScores;
class UserSettings;

class MoveScorer {
public:
    static constexpr uint32_t kRescoreInterval = 1u << 16;

    // `holder` must outlive the scorer.
    explicit MoveScorer(const DataHolder& holder);

    // Takes over `mapping` (an arrangement of every variable node over the
    // positions of DataHolder::refMapping) and scores it from scratch.
    // REQUIRES: the settings applied and the tables precalculated.
    void load(const NodeMapping& mapping);
    const NodeMapping& mapping() const { return _mapping; }
    // Position of every variable node: [id - 1].
    const std::vector<uint32_t>& index() const { return _indexv; }

    // The final score of the current mapping, as Agent::getFinalScore gives it.
    double finalScore() const;
    const Objective& objective() const { return _objective; }
    // The whole-mapping GED tally, as Agent::_gedInfo holds it.
    const GEDInfo& tally() const { return _tally; }

    // The final score after exchanging the variable nodes of positions i and
    // j, less the current one. The mapping stays as it is; the move is kept
    // for commit(). REQUIRES: i != j, both below mapping().size().
    double evaluateSwap(unsigned i, unsigned j);
    // Whether the move last evaluated changes an s3 cost through the induced
    // links alone, keeping every kept link and the similarity.
    bool pendingChangesOnlyInducedLinks() const {
        return _objective.countsInducedLinks() && _pendingCounts.conservedLinks == _counts.conservedLinks &&
               _pendingCounts.similaritySum == _counts.similaritySum;
    }
    // Applies the move last evaluated (once).
    void commit();
    // Rebuilds every total from the mapping.
    void rescore();

private:
    struct PairChange {
        uint32_t position;
        double score;
    };
    // A pair score whose mean over the positions is a final-score term.
    struct TableTerm {
        double (PairScores::*score)(uint32_t, uint32_t) const;
        double weight;
        double sum;
        double pending;
    };

    void _configure();
    bool _pairTermNeedsGED() const;
    uint32_t _degree(unsigned group, uint32_t id) const;
    double _pairScore(unsigned p, const GEDInfo& own) const;
    double _ownGEDCost(const GEDInfo& own) const;
    // Fills _delta through the kept-link count; valid without one-way edges.
    void _undirectedTallyChange(unsigned i, unsigned j);
    // Fills _delta (and the pair-score changes) from the tallies of i and j
    // before and after the move and the relations of the positions around.
    void _generalTallyChange(unsigned i, unsigned j);
    void _swap(unsigned i, unsigned j);
    // The weighted terms of the configuration keys, and their change by the
    // move whose tally change _delta holds.
    double _termsScore() const;
    double _termsChange(unsigned i, unsigned j);
    // The objective's counts after the move whose tally change _delta holds.
    ObjectiveCounts _countsAfter(unsigned i, unsigned j);

    const DataHolder& _holder;
    const UserSettings& _settings;
    // Taken from the settings and tables by load().
    unsigned _varGroup = 0;
    unsigned _refGroup = 1;
    bool _fastTally = false;  // no one-way edge and no pair score reads the GED

    NodeMapping _mapping;
    std::vector<uint32_t> _indexv;
    GEDInfo _tally;
    double _gedCost = 0.0;  // weighted sum of _tally, before halving

    // Weights of the final score's terms; 0 for an inactive one.
    double _weightPairs = 0.0;
    double _weightGED = 0.0;
    double _weightSum = 0.0;
    std::vector<TableTerm> _tables;
    std::vector<double> _pairScores;  // kept only when the pair term counts
    double _pairSum = 0.0;

    // The move last evaluated.
    unsigned _moveI = 0, _moveJ = 0;
    bool _pendingValid = false;
    int32_t _delta[kGEDTallies] = {};
    double _pairSumChange = 0.0;
    std::vector<PairChange> _pairChanges;

    uint32_t _commitsSinceRescore = 0;

    // Taken from the settings by load(); the counts follow every commit.
    Objective _objective;
    ObjectiveCounts _counts;
    ObjectiveCounts _pendingCounts;
};
