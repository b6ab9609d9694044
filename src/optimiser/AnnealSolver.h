#pragma once
#include <cstdint>
#include <string>

#include "localsearch/Annealer.h"
#include "optimiser/AlgoBase.h"
#include "threads/MTRand.h"

// Simulated annealing of one alignment as the run's algorithm. The pool holds
// one agent, the best mapping found. The schedule's budget of moves is
// maxIterations rounds when that limit is set; under maxSecs it follows the
// measured move rate so that the temperature reaches its end within the time
// the run has left, and no round is longer than that time; otherwise it is
// kMovesPerPosition moves per movable position, and the run ends when they
// are spent.
//
// The moves and the temperatures live in localsearch/Annealer, which knows
// nothing of agents, rounds or state files; this half is the algorithm's
// shell: the agent it anneals, the budget, the rounds and the saved schedule.
class AnnealSolver : public AlgoBase {
public:
    static constexpr uint64_t kRoundMoves = uint64_t(1) << 21;
    // The shortest round under a time limit, so that a round does some work.
    static constexpr uint64_t kMinRoundMoves = uint64_t(1) << 14;
    static constexpr uint64_t kMovesPerPosition = 100000;
    // Names the annealer's random stream apart from the colony's phases.
    static constexpr uint32_t kStreamPhase = 16;

    AnnealSolver(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool);
    // With a seed of its own and a name that starts its lines, as one of
    // several searches of a run.
    AnnealSolver(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool, uint64_t runSeed,
                 const std::string& name);

    // Starts from the best agent of a loaded state, or from a random
    // arrangement of the movable nodes. A state with its schedule, under the
    // same objective, starts warm enough to leave the alignment's local
    // optimum (Annealer::resume); otherwise the temperatures are calibrated
    // anew.
    void Init() override;
    // The agents, and after Init the schedule's temperatures as
    // "ANNEAL <temperature> <end temperature>".
    void serialize(StateLines& lines) override;
    bool unserialize(const std::string& key, const std::string& value) override;
    // One round of kRoundMoves moves on a worker. False once the budget of a
    // run without limits is spent (it says so).
    bool Update() override;
    // Update in two halves, so that other work can share the pool while the
    // round runs: startRound queues it (false as Update), finishRound waits
    // for it and keeps its best. REQUIRES: finishRound after a true startRound.
    bool startRound();
    void finishRound();
    // Goes on from `mapping`, at the schedule's temperature, when it scores
    // better than the best mapping found.
    void adopt(const NodeMapping& mapping);

    const Annealer& annealer() const { return _annealer; }
    // The moves of the round startRound queued last.
    uint64_t roundMoves() const { return _roundMoves; }

    // Drives the start, the calibration and the moves, on the run's stream:
    // main thread only, lent to the round's job.
    MTRand _rng;

protected:
    void _OnUnlink() override {}

private:
    static void _Anneal_MT(MTRand&, void* annealer, void* rng, void* moves);
    uint64_t _initialBudget() const;
    // Under maxSecs alone the schedule and the rounds follow the clock.
    bool _timed() const;
    void _followMoveRate();
    void _keepBest();

    std::string _name;  // starts the printed lines
    Annealer _annealer;
    uint64_t _roundMoves = 0;  // read by the round's job
    bool _started = false;
    // From a loaded ANNEAL line; 0 when there was none.
    double _savedTemperature = 0.0;
    double _savedEndTemperature = 0.0;
    double _startSecs = 0.0;       // the run clock's reading at Init
    double _movesPerSecond = 0.0;  // measured since Init; 0 before the first round
    bool _unlimited = false;
};
