#pragma once
// Simulated annealing of one alignment over the moves of a MoveScorer: a move
// exchanges the variable nodes of two positions (one of them may be empty).
// The temperature falls geometrically from a start to an end value over a
// budget of moves; both values come from the changes of moves sampled on the
// starting mapping, so no constant depends on the networks. A run with the
// same mapping, budget and generator state makes the same moves.
//
// Moves are drawn three ways: at random; through a link of the moving node so
// that they keep that link (at low temperatures random moves are almost all
// refused); and pairing the moving node with a free reference node it
// resembles (the first of its graphlet candidates, which the colony's
// placements read too), which finds the region of the best alignment far more
// often than the other two alone.
//
// Variable nodes paired with nothing sit in the first positions after the
// reference nodes, followed by one empty position: all such positions score
// alike, so the moves draw from that range only and none is wasted on
// exchanging two of them.
//
// One annealer is used by one thread; the DataHolder is shared read-only.
//
// This half is the search on a bare mapping: the moves, the temperatures and
// the best mapping seen. optimiser/AnnealSolver makes it a run's algorithm
// (the agent it anneals, the budget, the rounds, the saved schedule).
#include <cstdint>
#include <vector>

#include "localsearch/MoveScorer.h"

class DataHolder;
class MTRand;

class Annealer {
public:
    // Moves sampled, without being made, to set the temperatures.
    static constexpr uint32_t kCalibrationMoves = 20000;
    // The share of worsening moves of the median size of sampled changes
    // accepted at the start, and of a small one at the end. A cooler start
    // freezes the alignment into the first arrangement it settles on.
    static constexpr double kStartAcceptance = 0.9;
    static constexpr double kEndAcceptance = 0.0001;
    // The shares of moves drawn towards a resembling reference node (see
    // _drawSimilarPartner) and through a link of the moving node (see
    // _drawGuidedPartner); the others pair two positions at random.
    static constexpr double kSimilarShare = 0.3;
    static constexpr double kGuidedShare = 0.35;
    // Resembling reference nodes drawn from per variable node.
    static constexpr uint32_t kCandidates = 10;

    // `holder` must outlive the annealer; start() needs it precalculated.
    explicit Annealer(const DataHolder& holder);

    // Begins a schedule of `budget` moves from `mapping` (every variable node
    // placed once), sampling move changes with `rng` to set the temperatures.
    void start(const NodeMapping& mapping, uint64_t budget, MTRand& rng);
    // Begins a schedule of `budget` moves from a resumed `mapping`, whose
    // saved schedule had reached `temperature` on its way to `endTemperature`.
    // A finished schedule froze the mapping in a local optimum, and going on
    // from there would hardly move: moves sampled on the mapping give the
    // temperatures a fresh start would have, and the schedule starts at their
    // geometric mean, or at `temperature` when that is warmer (a run stopped
    // early goes on where it was), cooling to `endTemperature`.
    // REQUIRES: 0 < endTemperature <= temperature.
    void resume(const NodeMapping& mapping, uint64_t budget, double temperature, double endTemperature,
                MTRand& rng);
    // Stretches or shortens the schedule; the temperature follows the share
    // of the new budget already spent.
    void setBudget(uint64_t budget) { _budget = budget == 0 ? 1 : budget; }
    // Goes on from `mapping` (every variable node placed once) at the point
    // the schedule has reached. REQUIRES: started.
    void moveTo(const NodeMapping& mapping);
    // Makes `moves` moves. Past the budget it stays at the end temperature.
    void run(uint64_t moves, MTRand& rng);

    bool budgetSpent() const { return _done >= _budget; }
    uint64_t movesDone() const { return _done; }
    uint64_t budget() const { return _budget; }
    double temperature() const { return _temperature; }
    double startTemperature() const { return _startTemperature; }
    double endTemperature() const { return _endTemperature; }

    double currentScore() const { return _scorer.finalScore(); }
    const NodeMapping& current() const { return _scorer.mapping(); }
    // The best mapping met at the end of a run() or start(), and its score.
    double bestScore() const { return _bestScore; }
    const NodeMapping& best() const { return _best; }

private:
    void _load(const NodeMapping& mapping, uint64_t budget);
    void _gatherLoneNodes();
    void _calibrate(MTRand& rng);
    void _updateTemperature();
    // Draws two distinct positions of the moving range; false when both are
    // empty or both lie past the reference nodes (nothing would change).
    bool _drawMove(MTRand& rng, unsigned& i, unsigned& j);
    bool _drawGuidedPartner(MTRand& rng, unsigned i, unsigned& j);
    bool _drawSimilarPartner(MTRand& rng, unsigned i, unsigned& j);
    // Whether the objective lets the move be made (it may keep G1 paired).
    bool _allowed(unsigned i, unsigned j) const;
    void _commit(unsigned i, unsigned j);
    void _keepIfBest();

    const DataHolder& _holder;
    MoveScorer _scorer;
    unsigned _first = 0;          // first position that may move
    unsigned _refCount = 0;       // positions below hold a reference node
    unsigned _lonePositions = 0;  // variable nodes past _refCount

    // A random word below the first draws a move towards a resembling node,
    // one below the second a guided move.
    const uint32_t _similarThreshold = uint32_t(kSimilarShare * 4294967295.0);
    const uint32_t _guidedThreshold = uint32_t((kSimilarShare + kGuidedShare) * 4294967295.0);

    uint64_t _budget = 1;
    uint64_t _done = 0;
    double _startTemperature = 0.0;
    double _endTemperature = 0.0;
    double _temperature = 0.0;

    NodeMapping _best;
    double _bestScore = 0.0;
};
