#include "localsearch/Annealer.h"

#include <algorithm>
#include <cmath>

#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "threads/MTRand.h"

namespace {

// Moves between two temperature updates; the schedule is smooth enough at
// this step and the power is kept out of the inner loop.
const uint32_t kTemperatureStep = 1024;

}  // namespace

Annealer::Annealer(const DataHolder& holder) : _holder(holder), _scorer(holder) {}

void Annealer::start(const NodeMapping& mapping, uint64_t budget, MTRand& rng) {
    _load(mapping, budget);
    _calibrate(rng);
    _updateTemperature();
}

void Annealer::resume(const NodeMapping& mapping, uint64_t budget, double temperature, double endTemperature,
                      MTRand& rng) {
    _load(mapping, budget);
    _calibrate(rng);
    _startTemperature = std::max(temperature, std::sqrt(_startTemperature * _endTemperature));
    _endTemperature = endTemperature;
    _updateTemperature();
}

void Annealer::moveTo(const NodeMapping& mapping) {
    _scorer.load(mapping);
    _gatherLoneNodes();
    _keepIfBest();
}

void Annealer::_load(const NodeMapping& mapping, uint64_t budget) {
    _first = _holder.firstNotPrematched();
    _refCount = _holder.maxNodeId(1 - _holder.settings().varGroup);
    _scorer.load(mapping);
    _gatherLoneNodes();
    _done = 0;
    setBudget(budget);
    _best = _scorer.mapping();
    _bestScore = _scorer.finalScore();
}

void Annealer::_gatherLoneNodes() {
    _lonePositions = 0;
    const NodeMapping& mapping = _scorer.mapping();
    for (unsigned p = _refCount; p < mapping.size(); ++p) {
        if (mapping.ids[p] == 0)
            continue;
        const unsigned target = _refCount + _lonePositions++;
        if (p != target) {
            _scorer.evaluateSwap(p, target);
            _scorer.commit();
        }
    }
}

bool Annealer::_drawMove(MTRand& rng, unsigned& i, unsigned& j) {
    // The empty position after the lone nodes would unpair a G1 protein.
    const unsigned emptySlot = _scorer.objective().keepsG1Paired() ? 0 : 1;
    const unsigned end = std::min<unsigned>(_scorer.mapping().size(), _refCount + _lonePositions + emptySlot);
    if (end < _first + 2)
        return false;
    const unsigned range = end - _first;
    i = _first + rng.drawUpTo(range - 1);
    const uint32_t kind = rng.drawWord();
    if (kind < _similarThreshold) {
        if (_drawSimilarPartner(rng, i, j))
            return true;
    } else if (kind < _guidedThreshold && _drawGuidedPartner(rng, i, j)) {
        return true;
    }
    j = _first + rng.drawUpTo(range - 2);
    if (j >= i)
        ++j;
    const std::vector<uint32_t>& ids = _scorer.mapping().ids;
    if (ids[i] == 0 && ids[j] == 0)
        return false;
    return (i < _refCount || j < _refCount) && _allowed(i, j);
}

// Through a random link a-x of the node at i: x's partner y, and a random
// reference neighbour z of y. Moving a to z's position keeps the link a-x.
bool Annealer::_drawGuidedPartner(MTRand& rng, unsigned i, unsigned& j) {
    const DataHolder& h = _holder;
    const unsigned v = h.settings().varGroup, r = 1 - v;
    const uint32_t a = _scorer.mapping().ids[i];
    if (a == 0)
        return false;
    const uint32_t* start = h.neighborStart(v).data();
    const uint32_t degree = start[a + 1] - start[a];
    if (degree == 0)
        return false;
    const uint32_t x = h.neighborIds(v)[start[a] + rng.drawUpTo(degree - 1)];
    const uint32_t y = h.refMapping().ids[_scorer.index()[x - 1]];
    if (y == 0)
        return false;
    const uint32_t* refStart = h.neighborStart(r).data();
    const uint32_t refDegree = refStart[y + 1] - refStart[y];
    if (refDegree == 0)
        return false;
    const uint32_t z = h.neighborIds(r)[refStart[y] + rng.drawUpTo(refDegree - 1)];
    j = z - 1;
    return j != i && j >= _first && _allowed(i, j);
}

// Pairs the node at i with one of the reference nodes it resembles.
bool Annealer::_drawSimilarPartner(MTRand& rng, unsigned i, unsigned& j) {
    const uint32_t a = _scorer.mapping().ids[i];
    if (a == 0)
        return false;
    const PairCandidates& candidates = _holder.graphletCandidates();
    const uint32_t listed = std::min<uint32_t>(kCandidates, uint32_t(candidates.end(a) - candidates.begin(a)));
    if (listed == 0)
        return false;
    // Listed ids are free reference nodes: their positions never precede _first.
    j = candidates.begin(a)[rng.drawUpTo(listed - 1)] - 1;
    return j != i && _allowed(i, j);
}

bool Annealer::_allowed(unsigned i, unsigned j) const {
    const Objective& objective = _scorer.objective();
    return !objective.keepsG1Paired() || objective.pairing().allows(_scorer.mapping(), i, j);
}

void Annealer::_commit(unsigned i, unsigned j) {
    _scorer.commit();
    const unsigned lone = std::max(i, j);
    if (lone < _refCount)
        return;
    const unsigned emptySlot = _refCount + _lonePositions;
    if (_scorer.mapping().ids[lone] == 0) {
        // A lone node found a partner: close the gap it left.
        const unsigned last = emptySlot - 1;
        if (lone != last) {
            _scorer.evaluateSwap(lone, last);
            _scorer.commit();
        }
        --_lonePositions;
    } else if (lone == emptySlot) {
        ++_lonePositions;
    }
}

// From the sizes of sampled changes, improving ones included: a random start
// may offer no worsening move at all, and a change's size is what the
// temperature is weighed against either way. Under s3 a random start keeps
// almost no link, so most moves change the induced links by a sliver of what
// a kept link is worth later in the run: those count only when no move does more.
void Annealer::_calibrate(MTRand& rng) {
    std::vector<double> sizes, slivers;
    for (uint32_t k = 0; k < kCalibrationMoves; ++k) {
        unsigned i, j;
        if (!_drawMove(rng, i, j))
            continue;
        const double change = _scorer.evaluateSwap(i, j);
        if (change != 0.0)
            (_scorer.pendingChangesOnlyInducedLinks() ? slivers : sizes).push_back(std::fabs(change));
    }
    if (sizes.empty())
        sizes.swap(slivers);
    if (sizes.empty()) {
        _startTemperature = _endTemperature = 0.0;
        return;
    }
    std::sort(sizes.begin(), sizes.end());
    const double typical = sizes[sizes.size() / 2];
    // A low quantile rather than the least: rounding can make a neutral move
    // look like a change by a hair.
    const double small = sizes[sizes.size() / 20];
    _startTemperature = typical / std::log(1.0 / kStartAcceptance);
    _endTemperature = std::min(_startTemperature, small / std::log(1.0 / kEndAcceptance));
}

void Annealer::_updateTemperature() {
    if (_startTemperature <= 0.0) {
        _temperature = 0.0;
        return;
    }
    if (_done >= _budget) {
        _temperature = _endTemperature;
        return;
    }
    const double spent = double(_done) / double(_budget);
    _temperature = _startTemperature * std::pow(_endTemperature / _startTemperature, spent);
}

void Annealer::run(uint64_t moves, MTRand& rng) {
    const uint64_t end = _done + moves;
    while (_done < end) {
        _updateTemperature();
        const double temperature = _temperature;
        const uint64_t stepEnd = std::min(end, _done + kTemperatureStep);
        for (; _done < stepEnd; ++_done) {
            unsigned i, j;
            if (!_drawMove(rng, i, j))
                continue;
            const double change = _scorer.evaluateSwap(i, j);
            if (change > 0.0 && (temperature <= 0.0 || rng.drawUnit() >= std::exp(-change / temperature)))
                continue;
            _commit(i, j);
        }
    }
    // What temperature() reports and a saved schedule goes on from.
    _updateTemperature();
    _keepIfBest();
}

void Annealer::_keepIfBest() {
    if (_scorer.finalScore() < _bestScore) {
        _best = _scorer.mapping();
        _bestScore = _scorer.finalScore();
    }
}
