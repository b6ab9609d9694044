/*
 * Holds one candidate alignment, variable node ids placed on fixed reference positions, together
 * with the caches that make its scores cheap to read. Swaps go through _swapMappingPos, which
 * updates or marks those caches; the getters then recompute what is marked and keep the result.
 * Link tallies follow swaps by exact differences, while averaged scores are summed again on
 * demand. After a change to the mapping by other means, makeDirty must run before scores are read.
 * sanityCheck compares the mapping, its index and the graphlet cache with freshly derived values.
 */
#include "agent/Agent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/CheckedNumber.h"
#include "base/NumberWord.h"
#include "base/RawGED.h"
#include "input/ProteinNode.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/GraphEditDistance.h"

namespace {

// The folder was once named shared; the failure line keeps the source name
// scripts that read it have always matched.
const char* const kSanitySource = "src/shared/Agent";

// Always returns false, so that a failed check can report and leave in one return statement.
bool reportSanityFailure(const char* what, unsigned line) {
    fprintf(stderr, "SANITY CHECK FAILED: \"%s\", File: %s:%u\n", what, kSanitySource, line);
    return false;
}

}  // namespace

// Reports the condition's own text, so the message names the broken invariant.
#define SANITY_REQUIRE(condition)                           \
    do {                                                    \
        if (!(condition))                                   \
            return reportSanityFailure(#condition, __LINE__); \
    } while (0)

// The caches start out marked as outdated, apart from the position tables, which the body fills.
// _indexv has one entry per variable node id, whereas the other tables have one per position.
Agent::Agent(const DataHolder& h, const NodeMapping& start)
    : _holder(&h),
      health(h.settings().basicHealth),
      _mapping(start),
      _refMapping(h.refMapping()),
      _pairScores(start.size(), 0.0),
      _pairDirty(start.size(), 1),
      _indexv(h.maxNodeId(h.settings().varGroup), 0),
      _graphletStale(start.size(), 0),
      _settings(&h.settings()),
      _objective(h) {
    _rebuildPositionTables();
}

// Derives the index and the graphlet values from the mapping alone. Id 0 is an empty place without
// an index entry: ids 3, 0, 1 give _indexv[2] = 0 and _indexv[0] = 2.
void Agent::_rebuildPositionTables() {
    // A cached graphlet value lies in a row of its own at a random column:
    // the reads are started a stretch ahead so that their misses overlap.
    constexpr size_t kAhead = 48;
    const size_t positions = _mapping.size();
    const uint32_t* ids = _mapping.ids.data();
    const uint32_t* refIds = _refMapping.ids.data();
    const PairScores& scores = _holder->pairScores();
    _graphletValues.resize(positions);
    for (size_t p = 0; p < positions; ++p) {
        if (p + kAhead < positions)
            scores.prefetchGraphlet(ids[p + kAhead], refIds[p + kAhead]);
        if (ids[p] != 0)
            _indexv[ids[p] - 1] = uint32_t(p);
        _graphletValues[p] = scores.graphlet(ids[p], refIds[p]);
    }
    // The values are all fresh now, so the flags and the list of stale positions are emptied
    // together.
    for (uint32_t p : _staleGraphletPositions)
        _graphletStale[p] = 0;
    _staleGraphletPositions.clear();
}

// A flag is set exactly when its position is in the list. Testing it first keeps repeated swaps of
// one position from listing it twice.
void Agent::_markGraphletStale(unsigned p) {
    if (_graphletStale[p])
        return;
    _graphletStale[p] = 1;
    _staleGraphletPositions.push_back(p);
}

// Looks up only the positions that swaps have marked, then returns the cache itself. It writes
// caches although it is const, so two threads must not call it on one agent at once.
const std::vector<double>& Agent::graphletValues() const {
    const PairScores& scores = _holder->pairScores();
    for (uint32_t p : _staleGraphletPositions) {
        _graphletValues[p] = scores.graphlet(_mapping.ids[p], _refMapping.ids[p]);
        _graphletStale[p] = 0;
    }
    _staleGraphletPositions.clear();
    return _graphletValues;
}

// Empty places are written as id 0, since the order of the ids is the mapping. %g keeps six
// significant digits of the health.
void Agent::serialize(StateLines& lines) {
    std::string ids;
    for (uint32_t id : _mapping.ids) {
        ids += std::to_string(id);
        ids += ' ';
    }
    lines.AddCmd("AGENT", ids, false);

    char text[32];
    snprintf(text, sizeof text, "%u", life);
    lines.AddCmd("AGENT_LIFE", text, false);
    snprintf(text, sizeof text, "%g", double(health));
    lines.AddCmd("AGENT_HEALTH", text, false);
}

// Takes back life and health only; the AGENT line with the ids is not handled here. False means
// either an unknown key or a value that was refused.
bool Agent::unserialize(const std::string& key, const std::string& value) {
    if (key == "AGENT_LIFE") return checkedNumber(value.c_str(), "AGENT_LIFE", life) == NumberCheck::kFits;
    if (key == "AGENT_HEALTH") {
        // A health the colony drove to NaN or infinity (maxHealthDrop 0 or
        // below) is written as %g prints it and must read back the same.
        float read = 0;
        if (readNumberWord(value, read) == NumberWord::kNotFinite) {
            health = read;
            return true;
        }
        return checkedNumber(value.c_str(), "AGENT_HEALTH", health) == NumberCheck::kFits;
    }
    return false;
}

// Makes this agent a child of the other: mapping and caches are taken over, while life and health
// start anew. The state of grouped swaps is not copied, so neither agent may be between
// beginGroupedSwaps and endGroupedSwaps.
void Agent::copyFrom(const Agent& other) {
    life = 0;
    _mapping = other._mapping;
    _indexv = other._indexv;
    _graphletValues = other._graphletValues;
    // The flags follow the short lists of stale positions, not a copy of all.
    for (uint32_t p : _staleGraphletPositions)
        _graphletStale[p] = 0;
    // The old list has to be used for clearing flags before this line replaces it.
    _staleGraphletPositions = other._staleGraphletPositions;
    for (uint32_t p : _staleGraphletPositions)
        _graphletStale[p] = 1;
    if (_settings->pairsumActive) {
        _pairScores = other._pairScores;
        _pairDirty = other._pairDirty;
        _pairSumScore = other._pairSumScore;
        _pairSumDirty = other._pairSumDirty;
    } else {
        // The pair cache is neither read nor kept then (getPairScore computes).
        _pairSumDirty = true;
    }
    // Each cached value travels with its dirty flag. A clean tally in the parent therefore lets
    // the child's swaps update it by differences instead of counting all links again.
    _gedScore = other._gedScore;
    _finalScore = other._finalScore;
    _finalDirty = other._finalDirty;
    _gedDirty = other._gedDirty;
    _gedInfoDirty = other._gedInfoDirty;
    health = _settings->basicHealth;
    _gedInfo = other._gedInfo;
    _inducedLinks = other._inducedLinks;
    _inducedDirty = other._inducedDirty;
}

// Exchanges the nodes at two positions and keeps index, tallies and dirty flags in step. A swap
// that the pairing does not allow returns before anything is changed, and the caller is not told.
void Agent::_swapMappingPos(unsigned i, unsigned j) {
    if (_objective.keepsG1Paired() && !_objective.pairing().allows(_mapping, i, j))
        return;
    // The difference in induced links is taken from the mapping and index as they are before the
    // swap, so this must come ahead of swapPositions. An outdated count is left alone, as
    // objectiveCounts will count it afresh.
    const bool followInduced =
        _objective.countsInducedLinks() && !_inducedDirty && _objective.induced().changedBy(_mapping, i, j);
    if (followInduced)
        _inducedLinks += _objective.induced().change(_mapping, _indexv.data(), i, j);
    // An up-to-date whole-mapping tally follows the swap: it changes by the
    // share of the two positions after the swap less their share before
    // (exact integers).
    const bool followTally = !_gedInfoDirty && i != j && !_swapsGrouped;
    GEDInfo before;
    if (followTally)
        calcSwapShareIndexed(*_holder, _mapping, _refMapping, i, j, before, _indexv.data());

    // The mapping changes first, because the index entries below are read from the ids in their
    // new places.
    _mapping.swapPositions(i, j);
    _markGraphletStale(i);
    _markGraphletStale(j);
    _pairDirty[i] = _pairDirty[j] = 1;
    if (_mapping.ids[i] != 0)
        _indexv[_mapping.ids[i] - 1] = i;
    if (_mapping.ids[j] != 0)
        _indexv[_mapping.ids[j] - 1] = j;
    // Without the pair term the cache is never read (getPairScore computes).
    if (_settings->pairGEDActive && _settings->pairsumActive) {
        // Must follow the index update: the neighbours' positions are looked up in _indexv, and
        // the two swapped nodes may be neighbours of each other.
        _markPairsAroundDirty(i);
        _markPairsAroundDirty(j);
    }

    if (followTally) {
        // With a tally of 40, a share of 6 before and 9 after gives 40 - 6 + 9 = 43.
        GEDInfo after;
        calcSwapShareIndexed(*_holder, _mapping, _refMapping, i, j, after, _indexv.data());
        _gedInfo.replaceShare(before, after);
    }
    // _gedInfoDirty is left out on purpose: a clean tally has followed the swap, or will be
    // corrected by endGroupedSwaps, and an outdated one stays outdated.
    _finalDirty = _gedDirty = _pairSumDirty = true;
    _mapping.hashValid = false;
}

// Lets many swaps share one tally update. The list must hold every position swapped until
// endGroupedSwaps, or links around an unlisted one would be missed. GED scores must not be read in
// between: a clean tally lags behind the swaps, and an outdated one would be recounted and then
// receive a share that it already contains.
void Agent::beginGroupedSwaps(const uint32_t* positions, unsigned count) {
    _swapsGrouped = true;
    _groupPositions.assign(positions, positions + count);
    _groupShareBefore.clear();
    if (!_gedInfoDirty)
        calcSetShareIndexed(*_holder, _mapping, _refMapping, positions, count, _groupShareBefore, _indexv.data());
}

void Agent::endGroupedSwaps() {
    _swapsGrouped = false;
    // An outdated tally had no share recorded at the start, so there is nothing to replace; the
    // next read counts it whole.
    if (_gedInfoDirty)
        return;
    GEDInfo after;
    calcSetShareIndexed(*_holder, _mapping, _refMapping, _groupPositions.data(), unsigned(_groupPositions.size()),
                        after, _indexv.data());
    _gedInfo.replaceShare(_groupShareBefore, after);
}

// The pair GED of a position reads the partners of its nodes' neighbours, so a
// changed position also changes the pair scores of the positions around it:
// those of the variable node's neighbours (they look up its new partner) and
// those of the reference node's neighbours (they look up its new variable node).
void Agent::_markPairsAroundDirty(unsigned p) {
    // The DataHolder's packed lists, not the nodes' own: nodes lie scattered.
    const DataHolder& h = *_holder;
    const unsigned v = _settings->varGroup, r = 1 - v;
    // The neighbours of id n are the entries from start[n] up to but not including start[n + 1]:
    // starts of 12 and 15 mean entries 12, 13 and 14. _indexv turns each neighbour into its
    // present position.
    if (const uint32_t var = _mapping.ids[p])
        for (uint32_t k = h.neighborStart(v)[var]; k < h.neighborStart(v)[var + 1]; ++k)
            _pairDirty[_indexv[h.neighborIds(v)[k] - 1]] = 1;
    // Reference nodes do not move: id n lies at position n - 1, so no index is needed on this
    // side.
    if (const uint32_t ref = _refMapping.ids[p])
        for (uint32_t k = h.neighborStart(r)[ref]; k < h.neighborStart(r)[ref + 1]; ++k)
            _pairDirty[h.neighborIds(r)[k] - 1] = 1;
}

// The pairing goes first because it may rearrange the mapping; the position tables must be built
// from the final order.
void Agent::makeDirty() {
    if (_objective.keepsG1Paired())
        _objective.pairing().pairAll(_mapping, _holder->firstNotPrematched());
    _markScoresDirty();
    std::fill(_pairDirty.begin(), _pairDirty.end(), 1);
    _rebuildPositionTables();
}

// Unlike a swap, this also gives up both link tallies, as a change of unknown extent cannot be
// followed by differences.
void Agent::_markScoresDirty() {
    _finalDirty = _gedDirty = _pairSumDirty = _gedInfoDirty = _inducedDirty = true;
    _mapping.hashValid = false;
}

// Checks that each variable node occurs exactly once, that prematched nodes come first and face
// prematched partners, and that index and graphlet cache agree with the mapping. It stops at the
// first breach, prints it and returns false.
bool Agent::sanityCheck() const {
    char message[256];
    const size_t sz = _mapping.size();
    SANITY_REQUIRE(sz == _refMapping.size());

    const unsigned v = _settings->varGroup;
    std::vector<bool> seen(_holder->maxNodeId(v), false);
    bool wasPrematched = true;
    for (size_t i = 0; i < sz; ++i) {
        const uint32_t nodeId = _mapping.ids[i];
        if (nodeId == 0)
            continue;
        // The range check has to precede the use of nodeId as an index into seen.
        SANITY_REQUIRE(nodeId <= seen.size());
        if (seen[nodeId - 1]) {
            snprintf(message, sizeof message, "Node %u exists twice (k = %u)!\n", nodeId, nodeId - 1);
            return reportSanityFailure(message, __LINE__);
        }
        seen[nodeId - 1] = true;
        const ProteinNode* node = _holder->nodeOf(v, nodeId);
        // Once a node that is not prematched has been met, no prematched one may follow. Empty
        // places are skipped and do not end the prematched stretch.
        SANITY_REQUIRE(!(node->prematched && !wasPrematched));
        if (!node->prematched)
            wasPrematched = false;
        // Worded as when mappings held their nodes, so that the failure reads the same.
        const ProteinNode* refNode = _holder->nodeOf(1 - v, _refMapping.ids[i]);
        if (refNode && refNode->prematched != node->prematched)
            return reportSanityFailure(
                "!_refMapping.node[i] || (_refMapping.node[i]->prematched == node->prematched)", __LINE__);
    }
    for (size_t j = 0; j < seen.size(); ++j) {
        if (!seen[j]) {
            snprintf(message, sizeof message, "Node %u does not exist!\n", unsigned(j + 1));
            return reportSanityFailure(message, __LINE__);
        }
    }

    for (size_t j = 0; j < _indexv.size(); ++j) {
        const uint32_t pos = _indexv[j];
        // The range is tested first, as the next two checks read the mapping at pos.
        if (pos >= sz) {
            snprintf(message, sizeof message, "Index vector out of range: Is %u but should be < %u\n", pos,
                     unsigned(sz));
            return reportSanityFailure(message, __LINE__);
        }
        if (_mapping.ids[pos] == 0) {
            snprintf(message, sizeof message, "Index vector points to NULL-node (%u at %u)\n", pos, unsigned(j));
            return reportSanityFailure(message, __LINE__);
        }
        if (_mapping.ids[pos] != j + 1) {
            snprintf(message, sizeof message, "Index vector has wrong entry (%u at %u, should be %u)\n", pos,
                     unsigned(j), _mapping.ids[pos] - 1);
            return reportSanityFailure(message, __LINE__);
        }
    }

    // Builds the index anew from the mapping, as a second opinion on the one kept up by swaps.
    std::vector<uint32_t> indexv(_indexv.size(), 0);
    GEDPopulateIndex(_mapping, indexv.data());
    for (size_t i = 0; i < indexv.size(); ++i)
        SANITY_REQUIRE(_indexv[i] == indexv[i]);
    SANITY_REQUIRE(_graphletValues.size() == sz);
    // Stale positions may hold old values. The others must match exactly, with no tolerance,
    // because they were copied from the same table.
    for (size_t p = 0; p < sz; ++p)
        SANITY_REQUIRE(_graphletStale[p] ||
                       _graphletValues[p] == _holder->pairScores().graphlet(_mapping.ids[p], _refMapping.ids[p]));
    return true;
}

// With the pair term active, a position is computed once and then served from the cache until a
// swap marks it.
double Agent::getPairScore(unsigned p) const {
    // Swaps keep the cache only while the pair term counts.
    if (!_settings->pairsumActive)
        return _computePairScore(p);
    if (!_pairDirty[p])
        return _pairScores[p];
    _pairScores[p] = _computePairScore(p);
    _pairDirty[p] = 0;
    return _pairScores[p];
}

// Adds the weighted GED cost per link end to the combined pair score, then divides by the weight
// sum. A combined score of 0.65, cost 3, degrees 6, GED weight 0.5 and weight sum 1.5 give (0.65 +
// 3 / 6 * 0.5) / 1.5 = 0.6.
double Agent::_computePairScore(unsigned p) const {
    const uint32_t var = _mapping.ids[p];
    const uint32_t ref = _refMapping.ids[p];
    double score = _holder->pairScores().combined(var, ref);
    if (_settings->pairGEDActive) {
        const unsigned v = _settings->varGroup;
        const uint32_t degrees = _holder->degree(v, var) + _holder->degree(1 - v, ref);
        // Two unlinked (or empty) sides have nothing to compare.
        if (degrees != 0) {
            GEDInfo tally;
            getPairGED(p, tally);
            score += tally.cost(_holder->gedCost()) / degrees * _settings->pairWeightGED;
        }
    }
    return score / _settings->pairWeightSum;
}

void Agent::getPairGED(unsigned p, GEDInfo& info) const {
    calcPairGEDIndexed(*_holder, _mapping, _refMapping, p, info, _indexv.data());
}

// Reads the table for every position on each call, without a cache. Empty places count in the
// divisor too.
double Agent::_scoreMean(PairScore score) const {
    const PairScores& scores = _holder->pairScores();
    double sum = 0.0;
    for (size_t p = 0; p < _mapping.size(); ++p)
        sum += (scores.*score)(_mapping.ids[p], _refMapping.ids[p]);
    return sum / _mapping.size();
}

// Sums the cached values, so after a few swaps only the stale positions cost a table lookup.
double Agent::getGraphletSumScore() const {
    double sum = 0.0;
    for (double value : graphletValues())
        sum += value;
    return sum / _mapping.size();
}

double Agent::getNodeDistSumScore() const { return _scoreMean(&PairScores::nodeDist); }

double Agent::getSeqSimSumScore() const { return _scoreMean(&PairScores::seqSim); }

// Calls use with position and score for each index below count. position is called twice per index
// when reads are started ahead, so it must give the same answer both times.
template <typename Position, typename Use>
void Agent::_forEachPairScore(unsigned count, Position position, Use use) const {
    // Uncached, every position reads the pair table at random: the reads of a
    // whole block are started before the block ahead of it is scored, so that
    // their misses overlap.
    const unsigned kBlock = 256;
    const bool computed = !_settings->pairsumActive;
    auto startReads = [&](unsigned first) {
        for (unsigned i = first; computed && i < std::min(first + kBlock, count); ++i) {
            const unsigned p = position(i);
            _holder->pairScores().prefetchCombined(_mapping.ids[p], _refMapping.ids[p]);
        }
    };
    // With a count of 600, the reads for 0 to 255 start here and those for 256 to 511 just before
    // block 0 is scored. Block 1 starts 512 to 599, and the last block finds nothing left to
    // start.
    startReads(0);
    for (unsigned first = 0; first < count; first += kBlock) {
        startReads(first + kBlock);
        for (unsigned i = first; i < std::min(first + kBlock, count); ++i) {
            const unsigned p = position(i);
            use(p, getPairScore(p));
        }
    }
}

// The mean over all positions is kept until a swap or makeDirty marks it. Even then, the sum is
// formed anew over every position, so no rounding error builds up from swap to swap.
double Agent::getPairSumScore() const {
    if (!_pairSumDirty)
        return _pairSumScore;
    double sum = 0.0;
    _forEachPairScore(unsigned(_mapping.size()), [](unsigned i) { return i; },
                      [&](unsigned, double score) { sum += score; });
    _pairSumScore = sum / _mapping.size();
    _pairSumDirty = false;
    return _pairSumScore;
}

void Agent::getPairScores(std::vector<double>& scores) const {
    scores.resize(_mapping.size());
    _forEachPairScore(unsigned(_mapping.size()), [](unsigned i) { return i; },
                      [&](unsigned p, double score) { scores[p] = score; });
}

// Writes scores[p] for the listed positions only. The caller must size the vector to reach the
// largest of them; other entries keep their values.
void Agent::getPairScoresAt(const std::vector<uint32_t>& positions, std::vector<double>& scores) const {
    _forEachPairScore(unsigned(positions.size()), [&](unsigned i) { return positions[i]; },
                      [&](unsigned p, double score) { scores[p] = score; });
}

// Counts the whole mapping only when the tally is outdated; from then on, swaps keep it current.
void Agent::_UpdateMappingGED() const {
    if (!_gedInfoDirty)
        return;
    _gedInfo.clear();
    calcWholeGEDIndexed(*_holder, _mapping, _refMapping, _gedInfo, _indexv.data());
    _gedInfoDirty = false;
}

double Agent::getGEDScore() const {
    if (!_gedDirty)
        return _gedScore;
    // The tally must be current before its cost is taken. A cost of 120 against a worst score of
    // 200 gives 120 * 0.5 / 200 = 0.3.
    _UpdateMappingGED();
    // Every link is tallied from both ends.
    _gedScore = _gedInfo.cost(_holder->gedCost()) * 0.5 / _holder->worstGEDScore();
    _gedDirty = false;
    return _gedScore;
}

// The weighted terms are worked out only if the objective reads them. An objective that replaces
// the final score gets them as an input, or 0 when it does not read them.
void Agent::_CalcFinalScore() const {
    const double score = _objective.readsFinalScore() ? _weightedTermsScore() : 0.0;
    _finalScore = _objective.replacesFinalScore() ? _objective.cost(score, objectiveCounts()) : score;
    _finalDirty = false;
}

// Fills in only the counts this objective asks for; the others keep their initial values.
ObjectiveCounts Agent::objectiveCounts() const {
    ObjectiveCounts counts;
    if (!_objective.readsFinalScore()) {
        _UpdateMappingGED();
        counts.conservedLinks = _gedInfo.keptLinks();
    }
    if (_objective.countsInducedLinks()) {
        // The first request counts all induced links and clears the flag, after which
        // _swapMappingPos keeps the number current by differences.
        if (_inducedDirty) {
            _inducedLinks = _objective.induced().count(_mapping, _indexv.data());
            _inducedDirty = false;
        }
        counts.inducedLinks = _inducedLinks;
    }
    if (_objective.readsSimilarity())
        counts.similaritySum = _objective.similaritySum(_mapping);
    return counts;
}

// A replacing objective is judged by its cost, the usual score by edge correctness. The exact
// comparison with 1.0 works because equal whole numbers divide to exactly 1.
bool Agent::reachesBest() const {
    // Rounding may leave a perfect alignment a hair above 0.
    const double kBestCost = 1e-12;
    return _objective.replacesFinalScore() ? getFinalScore() <= kBestCost : getEdgeCorrectness() == 1.0;
}

// The weighted mean of the active terms: values 0.2 and 0.4 with weights 1 and 3 give (0.2 + 1.2)
// / 4 = 0.35. At least one term must be active with a weight other than zero, as the weights are
// the divisor.
double Agent::_weightedTermsScore() const {
    const UserSettings& s = *_settings;
    struct Term {
        bool active;
        double weight;
        double (Agent::*value)() const;
    };
    const Term terms[] = {{s.pairsumActive, s.weightPairsum, &Agent::getPairSumScore},
                          {s.gedActive, s.weightGED, &Agent::getGEDScore},
                          {s.graphletsActive, s.weightGraphlets, &Agent::getGraphletSumScore},
                          {s.nodeDistActive, s.weightNodeDist, &Agent::getNodeDistSumScore},
                          {s.seqSimActive, s.weightSeqSim, &Agent::getSeqSimSumScore}};
    double weights = 0.0;
    double sum = 0.0;
    for (const Term& term : terms) {
        // Skipped before its getter is called, so an inactive term costs no computation.
        if (!term.active)
            continue;
        weights += term.weight;
        sum += term.weight * (this->*term.value)();
    }
    return sum / weights;
}

// Uses capacities, not sizes, since reserved space takes memory as well. The flag vectors count
// one byte per entry.
size_t Agent::memoryBytes() const {
    return sizeof(Agent) + _mapping.ids.capacity() * sizeof(uint32_t) + _pairScores.capacity() * sizeof(double) +
           _pairDirty.capacity() + _indexv.capacity() * sizeof(uint32_t) + _graphletValues.capacity() * sizeof(double) +
           _graphletStale.capacity() + _staleGraphletPositions.capacity() * sizeof(uint32_t);
}

// The share of links kept, measured against the smaller network, which limits how many can be
// kept. Links are tallied from both ends, so a tally of 12 is 6 links; with 10 and 8 links in the
// networks the result is 6 / 8 = 0.75.
double Agent::getEdgeCorrectness() const {
    _UpdateMappingGED();
    const uint32_t kept = countEdges(_gedInfo, EdgeFate::FullyAligned) / 2;
    const unsigned v = _settings->varGroup;
    return kept / double(std::min(_holder->edgeCount(v), _holder->edgeCount(1 - v)));
}
