/*
 * Prices the exchange of two positions from what the move touches and keeps the totals that make
 * this possible. load() reads the settings, copies the mapping and builds the totals through
 * rescore(), so it must come before anything else. evaluateSwap() fills _delta by one of two
 * routes, turns it into a score change and leaves the results in pending fields. commit() adds
 * those fields to the totals, so it applies the latest evaluation and no earlier one.
 */
#include "localsearch/MoveScorer.h"

#include <cstring>

#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/GraphEditDistance.h"

MoveScorer::MoveScorer(const DataHolder& holder) : _holder(holder), _settings(holder.settings()) {}

// The settings are applied and the tables built only after construction.
void MoveScorer::_configure() {
    const UserSettings& s = _settings;
    _varGroup = s.varGroup;
    _refGroup = 1 - s.varGroup;
    // The fast route yields a change of the whole tally only. A pair score that reads the GED
    // needs the change at each position, and one-way edges produce codes other than 3, 12 and 15,
    // so either one forces the general route.
    _fastTally = !_holder.directedEdges() && !_pairTermNeedsGED();
    _weightPairs = _weightGED = _weightSum = 0.0;
    _tables.clear();
    _objective = Objective(_holder);
    // Summed in the order the agent sums them, so the totals agree.
    if (s.pairsumActive) {
        _weightPairs = s.weightPairsum;
        _weightSum += s.weightPairsum;
    }
    if (s.gedActive) {
        _weightGED = s.weightGED;
        _weightSum += s.weightGED;
    }
    // An inactive table gets weight 0 and is dropped below, as is an active one weighted 0, so
    // later loops over _tables spend no time on terms that cannot count.
    const TableTerm tables[] = {{&PairScores::graphlet, s.graphletsActive ? s.weightGraphlets : 0.0, 0.0, 0.0},
                                {&PairScores::nodeDist, s.nodeDistActive ? s.weightNodeDist : 0.0, 0.0, 0.0},
                                {&PairScores::seqSim, s.seqSimActive ? s.weightSeqSim : 0.0, 0.0, 0.0}};
    for (const TableTerm& table : tables) {
        if (table.weight == 0.0)
            continue;
        _tables.push_back(table);
        _weightSum += table.weight;
    }
}

bool MoveScorer::_pairTermNeedsGED() const { return _settings.pairsumActive && _settings.pairGEDActive; }

uint32_t MoveScorer::_degree(unsigned group, uint32_t id) const {
    const std::vector<uint32_t>& start = _holder.neighborStart(group);
    // Id 0 stands for an empty side and has no links of its own.
    return id ? start[id + 1] - start[id] : 0;
}

void MoveScorer::load(const NodeMapping& mapping) {
    // Must run first: the index below is sized by _varGroup, and rescore() reads the weights, the
    // tables and the objective set here.
    _configure();
    _mapping = mapping;
    _indexv.assign(_holder.maxNodeId(_varGroup), 0);
    GEDPopulateIndex(_mapping, _indexv.data());
    // A move evaluated on the previous mapping must not be committed to this one.
    _pendingValid = false;
    rescore();
}

void MoveScorer::rescore() {
    const NodeMapping& ref = _holder.refMapping();
    _tally.clear();
    calcWholeGEDIndexed(_holder, _mapping, ref, _tally, _indexv.data());
    _gedCost = _tally.cost(_holder.gedCost());
    const PairScores& scores = _holder.pairScores();
    for (TableTerm& term : _tables) {
        term.sum = 0.0;
        for (size_t p = 0; p < _mapping.size(); ++p)
            term.sum += (scores.*term.score)(_mapping.ids[p], ref.ids[p]);
    }
    _pairScores.clear();
    _pairSum = 0.0;
    if (_weightPairs != 0.0) {
        _pairScores.resize(_mapping.size());
        for (unsigned p = 0; p < _mapping.size(); ++p) {
            GEDInfo own;
            // Without the pair GED, own stays as constructed, which does no harm because
            // _pairScore() then ignores it.
            if (_settings.pairGEDActive)
                calcPairGEDIndexed(_holder, _mapping, ref, p, own, _indexv.data());
            _pairScores[p] = _pairScore(p, own);
            _pairSum += _pairScores[p];
        }
    }
    _counts = ObjectiveCounts();
    // Kept links are counted only for an objective that does not read the final score;
    // _countsAfter() uses the same condition, so the counts before and after a move stay
    // comparable.
    if (!_objective.readsFinalScore())
        _counts.conservedLinks = _tally.keptLinks();
    if (_objective.countsInducedLinks())
        _counts.inducedLinks = _objective.induced().count(_mapping, _indexv.data());
    if (_objective.readsSimilarity())
        _counts.similaritySum = _objective.similaritySum(_mapping);
    _commitsSinceRescore = 0;
}

double MoveScorer::_ownGEDCost(const GEDInfo& own) const { return own.cost(_holder.gedCost()); }

// As Agent::getPairScore computes it, from the tally of p alone.
double MoveScorer::_pairScore(unsigned p, const GEDInfo& own) const {
    const uint32_t var = _mapping.ids[p];
    const uint32_t ref = _holder.refMapping().ids[p];
    double score = _holder.pairScores().combined(var, ref);
    if (_settings.pairGEDActive) {
        const uint32_t degrees = _degree(_varGroup, var) + _degree(_refGroup, ref);
        // The cost is taken relative to the links the two nodes have: cost 3 with degrees 2 and 4
        // adds 0.5 times the weight. Two nodes without links add nothing, which also avoids
        // dividing by zero.
        if (degrees != 0)
            score += _ownGEDCost(own) / degrees * _settings.pairWeightGED;
    }
    return score / _settings.pairWeightSum;
}

double MoveScorer::finalScore() const {
    // The weighted terms are worked out only if the objective reads them; an objective that
    // replaces the final score then turns them, or 0, and the counts into its own cost.
    const double score = _objective.readsFinalScore() ? _termsScore() : 0.0;
    return _objective.replacesFinalScore() ? _objective.cost(score, _counts) : score;
}

double MoveScorer::_termsScore() const {
    const double positions = double(_mapping.size());
    double sum = 0.0;
    if (_weightPairs != 0.0)
        sum += _weightPairs * (_pairSum / positions);
    // Halved because a link is tallied from both of its ends.
    if (_weightGED != 0.0)
        sum += _weightGED * (_gedCost * 0.5 / _holder.worstGEDScore());
    for (const TableTerm& term : _tables)
        sum += term.weight * (term.sum / positions);
    return sum / _weightSum;
}

// Keeps the index in step with the mapping. An empty side has no index entry to update. Calling it
// again with the same positions restores both, which _generalTallyChange() relies on.
void MoveScorer::_swap(unsigned i, unsigned j) {
    _mapping.swapPositions(i, j);
    if (_mapping.ids[i] != 0)
        _indexv[_mapping.ids[i] - 1] = i;
    if (_mapping.ids[j] != 0)
        _indexv[_mapping.ids[j] - 1] = j;
}

double MoveScorer::evaluateSwap(unsigned i, unsigned j) {
    _moveI = i;
    _moveJ = j;
    _pendingValid = true;
    // Both routes append to the list and add to the sum, so what an earlier evaluation left must
    // go first.
    _pairChanges.clear();
    _pairSumChange = 0.0;
    if (_fastTally)
        _undirectedTallyChange(i, j);
    else
        _generalTallyChange(i, j);
    // Has to follow the tally change: it reads _delta and, on the general route, the pair sum
    // change gathered there.
    const double termsChange = _objective.readsFinalScore() ? _termsChange(i, j) : 0.0;
    if (!_objective.replacesFinalScore())
        return termsChange;
    _pendingCounts = _countsAfter(i, j);
    const double score = _objective.readsFinalScore() ? _termsScore() : 0.0;
    // An objective's cost need not be linear in the score or the counts, so it is evaluated in
    // full before and after the move instead of adding up separate changes.
    return _objective.cost(score + termsChange, _pendingCounts) - _objective.cost(score, _counts);
}

ObjectiveCounts MoveScorer::_countsAfter(unsigned i, unsigned j) {
    ObjectiveCounts after = _counts;
    if (!_objective.readsFinalScore())
        after.conservedLinks = _tally.keptLinks(_delta);
    const InducedLinks& induced = _objective.induced();
    if (_objective.countsInducedLinks() && induced.changedBy(_mapping, i, j))
        after.inducedLinks += induced.change(_mapping, _indexv.data(), i, j);
    if (_objective.readsSimilarity()) {
        const uint32_t a = _mapping.ids[i], c = _mapping.ids[j];
        const uint32_t b = _holder.refMapping().ids[i], d = _holder.refMapping().ids[j];
        // After the move c is paired with b and a with d, so those pairs come in and (a, b) and
        // (c, d) go out.
        after.similaritySum += _objective.similarity(c, b) + _objective.similarity(a, d) -
                               _objective.similarity(a, b) - _objective.similarity(c, d);
    }
    return after;
}

double MoveScorer::_termsChange(unsigned i, unsigned j) {
    const NodeMapping& ref = _holder.refMapping();
    const uint32_t a = _mapping.ids[i], c = _mapping.ids[j];
    const uint32_t b = ref.ids[i], d = ref.ids[j];
    const double positions = double(_mapping.size());
    double change = 0.0;
    if (_weightPairs != 0.0) {
        // The general route has already filled _pairSumChange and _pairChanges; only the fast one
        // leaves them to be done here, where no pair but the two exchanged can change its score.
        if (_fastTally) {
            // Without the GED a pair score is its table value alone.
            const double scoreI = _holder.pairScores().combined(c, b) / _settings.pairWeightSum;
            const double scoreJ = _holder.pairScores().combined(a, d) / _settings.pairWeightSum;
            _pairSumChange = scoreI + scoreJ - _pairScores[i] - _pairScores[j];
            _pairChanges.push_back({i, scoreI});
            _pairChanges.push_back({j, scoreJ});
        }
        change += _weightPairs * (_pairSumChange / positions);
    }
    if (_weightGED != 0.0) {
        change += _weightGED * (weightedGEDCost(_delta, _holder.gedCost()) * 0.5 / _holder.worstGEDScore());
    }
    const PairScores& scores = _holder.pairScores();
    for (TableTerm& term : _tables) {
        const auto score = term.score;
        // Kept in the term so that commit() can add it without reading the tables again.
        term.pending = (scores.*score)(c, b) + (scores.*score)(a, d) - (scores.*score)(a, b) - (scores.*score)(c, d);
        change += term.weight * (term.pending / positions);
    }
    return change / _weightSum;
}

// Without one-way edges the whole tally follows from the number of kept links
// K and the nodes paired with nothing: 2K at code 15, twice the other links of
// each network at codes 3 and 12, one per lone node at 16 and 17. So only the
// links of the two moving nodes need a look.
void MoveScorer::_undirectedTallyChange(unsigned i, unsigned j) {
    memset(_delta, 0, sizeof _delta);
    const NodeMapping& ref = _holder.refMapping();
    const unsigned v = _varGroup, r = _refGroup;
    const uint32_t a = _mapping.ids[i], c = _mapping.ids[j];
    const uint32_t b = ref.ids[i], d = ref.ids[j];
    const uint64_t* linkedToB = _holder.connOutBits(r).row(b);
    const uint64_t* linkedToD = _holder.connOutBits(r).row(d);
    const uint32_t* neighbors = _holder.neighborIds(v).data();
    const uint32_t* start = _holder.neighborStart(v).data();

    // A link of the moving node stays kept or becomes kept by whether its
    // other end's partner is linked to the node's new partner.
    int32_t kept = 0;
    // The index still describes the mapping before the move. An empty side makes the lookups use
    // row 0 or bit 0, which must hold no link for the count to be right.
    auto walk = [&](uint32_t var, const uint64_t* gain, const uint64_t* loss) {
        for (uint32_t k = start[var]; k < start[var + 1]; ++k) {
            const uint32_t partner = ref.ids[_indexv[neighbors[k] - 1]];
            kept += int32_t(packedBit(gain, partner)) - int32_t(packedBit(loss, partner));
        }
    };
    if (a)
        walk(a, linkedToD, linkedToB);
    if (c)
        walk(c, linkedToB, linkedToD);
    // A link between the two moving nodes keeps its fate, yet both walks
    // counted it as lost when b and d are linked.
    if (a && c && packedBit(_holder.connOutBits(v).row(a), c))
        kept += 2 * int32_t(packedBit(linkedToB, d));

    // The links of each network are fixed in number, so a link that becomes kept leaves the other
    // links of both. Gaining three and losing one gives kept = 2: code 15 rises by 4, codes 3 and
    // 12 fall by 4 each.
    _delta[15] = 2 * kept;
    _delta[3] = -2 * kept;
    _delta[12] = -2 * kept;
    // New lone nodes less old ones. If a leaves b for a position without a reference node and c is
    // empty, a and b both end up alone and each tally rises by one.
    _delta[kNodeRemovedTally] = int32_t(a && !d) + int32_t(c && !b) - int32_t(a && !b) - int32_t(c && !d);
    _delta[kNodeAddedTally] = int32_t(b && !c) + int32_t(d && !a) - int32_t(b && !a) - int32_t(d && !c);
}

// The whole tally is the sum of the positions' own tallies. Those of i and j
// are taken before and after the move. Another position q changes only in its
// relations to i and j, and only when its variable node is linked to a moving
// node: the reference side never moves. A position with an empty side tallies
// its node's degree, which the move does not touch.
void MoveScorer::_generalTallyChange(unsigned i, unsigned j) {
    memset(_delta, 0, sizeof _delta);
    const DataHolder& h = _holder;
    const NodeMapping& ref = h.refMapping();
    const unsigned v = _varGroup, r = _refGroup;
    const uint32_t a = _mapping.ids[i], c = _mapping.ids[j];
    const uint32_t b = ref.ids[i], d = ref.ids[j];
    const bool pairs = _weightPairs != 0.0;
    const double pairGEDFactor = _settings.pairWeightGED / _settings.pairWeightSum;

    // Holds the change in the own tally of q. The same relations seen from i and j are part of
    // their own tallies, taken further down.
    int32_t local[kGEDTallies];
    auto around = [&](uint32_t var, bool skipLinkedToA) {
        const uint32_t* neighbors = h.neighborIds(v).data();
        const uint32_t* start = h.neighborStart(v).data();
        for (uint32_t k = start[var]; k < start[var + 1]; ++k) {
            const uint32_t x = neighbors[k];
            const unsigned xa = h.linkBits(v, x, a);
            // A node linked to both a and c had both relations handled in a's walk. Counting it
            // again would double its change in _delta and list its position twice, and commit()
            // would keep only the later score.
            if (skipLinkedToA && xa)
                continue;  // met in a's walk already
            const uint32_t q = _indexv[x - 1];
            const uint32_t y = ref.ids[q];
            if (q == i || q == j || y == 0)
                continue;
            const unsigned xc = h.linkBits(v, x, c);
            const unsigned yb = h.linkBits(r, y, b) << 2;
            const unsigned yd = h.linkBits(r, y, d) << 2;
            memset(local, 0, sizeof local);
            // The low two bits of a code are the variable link, the next two the reference link.
            // With xa = 3, yb = 12 and no other link, code 15 loses one while codes 12 and 3 gain
            // one each.
            --local[xa | yb];
            --local[xc | yd];
            ++local[xc | yb];
            ++local[xa | yd];
            local[0] = 0;
            double costChange = 0.0;
            for (unsigned code = 1; code < kEdgeStateCodes; ++code) {
                _delta[code] += local[code];
                costChange += local[code] * h.gedCost()[code];
            }
            if (pairs && costChange != 0.0) {
                const uint32_t degrees = _degree(v, x) + _degree(r, y);
                const double score = _pairScores[q] + costChange / degrees * pairGEDFactor;
                _pairSumChange += score - _pairScores[q];
                _pairChanges.push_back({q, score});
            }
        }
    };
    if (a)
        around(a, false);
    if (c)
        around(c, a != 0);

    GEDInfo before[2], after[2];
    calcPairGEDIndexed(h, _mapping, ref, i, before[0], _indexv.data());
    calcPairGEDIndexed(h, _mapping, ref, j, before[1], _indexv.data());
    // The exchange is made for real for a moment, because the tallies and _pairScore() read the
    // mapping and the index. The walks above need the old arrangement and so come before it; both
    // scores must be taken before it is undone below.
    _swap(i, j);
    calcPairGEDIndexed(h, _mapping, ref, i, after[0], _indexv.data());
    calcPairGEDIndexed(h, _mapping, ref, j, after[1], _indexv.data());
    if (pairs) {
        const double scoreI = _pairScore(i, after[0]);
        const double scoreJ = _pairScore(j, after[1]);
        _pairSumChange += scoreI + scoreJ - _pairScores[i] - _pairScores[j];
        _pairChanges.push_back({i, scoreI});
        _pairChanges.push_back({j, scoreJ});
    }
    _swap(i, j);
    for (unsigned k = 1; k < kGEDTallies; ++k)
        _delta[k] += int32_t(after[0].counts[k] + after[1].counts[k]) -
                     int32_t(before[0].counts[k] + before[1].counts[k]);
}

void MoveScorer::commit() {
    // A second call without a new evaluation does nothing, so a move cannot be applied twice.
    if (!_pendingValid)
        return;
    _pendingValid = false;
    _swap(_moveI, _moveJ);
    for (unsigned k = 1; k < kGEDTallies; ++k)
        _tally.counts[k] += uint32_t(_delta[k]);
    // Worked out anew from exact integers, so unlike the sums below it gathers no rounding error.
    _gedCost = _tally.cost(_holder.gedCost());
    for (TableTerm& term : _tables)
        term.sum += term.pending;
    // These are finished scores, not differences, so they replace the old ones.
    for (const PairChange& change : _pairChanges)
        _pairScores[change.position] = change.score;
    _pairSum += _pairSumChange;
    if (_objective.replacesFinalScore())
        _counts = _pendingCounts;
    // Comes last, when the mapping and index hold the move; rescore() also sets the counter back
    // to 0.
    if (++_commitsSinceRescore >= kRescoreInterval)
        rescore();
}
