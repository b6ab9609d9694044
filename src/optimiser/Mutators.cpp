#include "optimiser/Mutators.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "objectives/Objective.h"
#include "precalc/BestSlot.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"
#include "threads/MTRand.h"

namespace Mutators {

const uint32_t kConservativeMoves = 20;
const uint32_t kExchangeDraws = 64;
// The permuted positions' swaps follow the tally as one group up to this
// many: the group's walks scan the whole group for every neighbour.
const uint32_t kMaxGroup = 32;

std::vector<std::vector<uint32_t>> allOrderings(uint32_t count) {
    if (count == 0)
        return {};
    std::vector<std::vector<uint32_t>> orderings{{0}};
    for (uint32_t t = 1; t < count; ++t) {
        std::vector<std::vector<uint32_t>> longer;
        longer.reserve(orderings.size() * (t + 1));
        for (const std::vector<uint32_t>& ordering : orderings) {
            for (uint32_t place = 0; place <= t; ++place) {
                longer.push_back(ordering);
                longer.back().insert(longer.back().begin() + place, t);
            }
        }
        orderings.swap(longer);
    }
    return orderings;
}

uint32_t scanBestSlot(const DataHolder& holder, const NodeMapping& reference, uint32_t varId, uint32_t from,
                      uint32_t to, uint32_t skip, uint32_t none) {
    return uint32_t(bestSlot(holder, reference, varId, from, to, none, [skip](size_t j) { return j != skip; }));
}

uint32_t bestFreeSlotBelow(const DataHolder& holder, const NodeMapping& reference, uint32_t varId, uint32_t limit,
                           uint32_t skip, uint32_t none) {
    const PairCandidates& candidates = holder.graphletCandidates();
    // A listed reference id r sits at position r - 1, at or after the first free one.
    for (const uint32_t* candidate = candidates.begin(varId); candidate != candidates.end(varId); ++candidate)
        if (*candidate - 1 < limit && *candidate - 1 != skip)
            return *candidate - 1;
    if (candidates.complete(varId))
        return none;
    return scanBestSlot(holder, reference, varId, holder.firstNotPrematched(), limit, skip, none);
}

// The first position from `from` on, in steps of whole blocks, of a block
// holding a value that `bar` does not score above (or a NaN); `end` when none
// does. Blocks of plain comparisons let the compiler test several at once:
// a full worst list passes over most of a large mapping.
static uint32_t skipBetterBlocks(const double* values, uint32_t from, uint32_t end, double bar) {
    const uint32_t kBlock = 8;
    uint32_t i = from;
    for (; i + kBlock <= end; i += kBlock) {
        bool allBetter = true;
        for (uint32_t j = 0; j < kBlock; ++j)
            allBetter &= bar > values[i + j];
        if (!allBetter)
            return i;
    }
    return i;
}

// The list as the forward scan builds it is the k highest values, a later
// position first among equal ones. Scanned from the end, an equal value comes
// after the entries it ties with, so only a higher one enters a full list and
// the thousands of ties of a well-aligned mapping cost a comparison each.
// Before that, the k-th highest of the maxima of blocks of 8 bounds the list
// from below (k blocks hold a value at least as high): the scan visits only
// the few blocks that reach it. Returns false on a NaN, whose place only the
// forward scan defines.
static bool worstFromTheEnd(const double* values, double firstValue, uint32_t firstFree, uint32_t positions,
                            uint32_t k, std::vector<WorstEntry>& worst) {
    const uint32_t kBlock = 8;
    if (std::isnan(firstValue))
        return false;
    // Blocks start at the first position after the first free one, which is
    // scored apart; the last block may be short.
    const uint32_t start = firstFree + 1;
    const uint32_t blocks = (positions - start + kBlock - 1) / kBlock;
    std::vector<double> maxima(blocks);
    // Plain maxima and a separate NaN test: both compile to one vector
    // instruction per pair of values.
    bool anyNaN = false;
    auto blockMaximum = [&anyNaN](const double* value, uint32_t count) {
        double highest = -INFINITY;
        for (uint32_t j = 0; j < count; ++j) {
            highest = value[j] > highest ? value[j] : highest;
            anyNaN |= value[j] != value[j];
        }
        return highest;
    };
    const uint32_t fullBlocks = (positions - start) / kBlock;
    for (uint32_t block = 0; block < fullBlocks; ++block)
        maxima[block] = blockMaximum(values + start + block * kBlock, kBlock);
    if (fullBlocks < blocks)
        maxima[fullBlocks] = blockMaximum(values + start + fullBlocks * kBlock, positions - start - fullBlocks * kBlock);
    if (anyNaN)
        return false;
    // The k highest maxima, highest first; few maxima beat the k-th.
    std::vector<double> highest(k, -INFINITY);
    for (double maximum : maxima) {
        if (!(maximum > highest[k - 1]))
            continue;
        uint32_t place = k - 1;
        for (; place > 0 && highest[place - 1] < maximum; --place)
            highest[place] = highest[place - 1];
        highest[place] = maximum;
    }
    const double floor = blocks >= k ? highest[k - 1] : -INFINITY;
    auto consider = [&](uint32_t position, double value) {
        if (value < floor || (worst.size() == k && !(value > worst.back().score)))
            return;
        if (worst.size() == k)
            worst.pop_back();
        auto place = std::find_if(worst.begin(), worst.end(), [value](const WorstEntry& e) { return e.score < value; });
        worst.insert(place, {position, value});
    };
    for (uint32_t block = blocks; block-- > 0;) {
        const double highest = maxima[block];
        if (highest < floor || (worst.size() == k && !(highest > worst.back().score)))
            continue;
        const uint32_t low = start + block * kBlock;
        for (uint32_t i = std::min(low + kBlock, positions); i-- > low;)
            consider(i, values[i]);
    }
    consider(firstFree, firstValue);
    return true;
}

std::vector<WorstEntry> worstPositions(const Agent& agent, uint32_t k) {
    std::vector<WorstEntry> worst;
    const uint32_t positions = uint32_t(agent.mapping().size());
    const uint32_t firstFree = agent.holder().firstNotPrematched();
    if (k == 0 || positions <= firstFree)
        return worst;
    const double* values = agent.graphletValues().data();
    const double firstValue = agent.getPairScore(firstFree);
    worst.reserve(k + 1);
    if (worstFromTheEnd(values, firstValue, firstFree, positions, k, worst))
        return worst;
    worst.clear();
    worst.push_back({firstFree, firstValue});
    for (uint32_t i = firstFree + 1; i < positions; ++i) {
        if (worst.size() == k)
            i = skipBetterBlocks(values, i, positions, worst.back().score);
        if (i == positions)
            break;
        const double value = values[i];
        // Entries other than NaN are sorted worst first: when the last one
        // scores above the value, no entry is at or below it.
        if (worst.back().score > value) {
            if (worst.size() < k)
                worst.push_back({i, value});
            continue;
        }
        auto place = std::find_if(worst.begin(), worst.end(), [value](const WorstEntry& e) { return e.score <= value; });
        // At the end only while there is room: a full list drops it again.
        worst.insert(place, {i, value});
        if (worst.size() > k)
            worst.pop_back();
    }
    return worst;
}

void permuteWorst(Agent& agent, MTRand& rng, uint32_t k) {
    std::vector<WorstEntry> worst = worstPositions(agent, k);
    const uint32_t count = uint32_t(worst.size());
    if (count == 0)
        return;
    // Drawn from the job's stream like the exchanges below: a process-wide
    // generator would make the order depend on which worker drew first.
    for (uint32_t t = 1; t < count; ++t)
        std::swap(worst[t], worst[rng.drawUpTo(t)]);
    uint32_t positions[kMaxGroup];
    const bool grouped = count <= kMaxGroup;
    if (grouped) {
        for (uint32_t t = 0; t < count; ++t)
            positions[t] = worst[t].position;
        agent.beginGroupedSwaps(positions, count);
    }
    for (uint32_t j = 0; j < count; ++j)
        agent._swapMappingPos(worst[j].position, worst[rng.drawUpTo(count - 1)].position);
    for (uint32_t t = 0; t < count; ++t) {
        const uint32_t position = worst[t].position;
        const uint32_t varId = agent.mapping().ids[position];
        uint32_t best = t;
        double bestValue = 1.0;
        for (uint32_t l = t; l < count; ++l) {
            const double value = pairValue(agent.holder(), agent.refMapping().ids[worst[l].position], varId);
            if (value < bestValue) {
                best = l;
                bestValue = value;
            }
        }
        agent._swapMappingPos(position, worst[best].position);
    }
    if (grouped)
        agent.endGroupedSwaps();
}

void greedyMutation(Agent& agent, MTRand&, uint32_t k) {
    const std::vector<WorstEntry> worst = worstPositions(agent, k);
    const uint32_t count = uint32_t(worst.size());
    if (count == 0)
        return;
    // Every trial starts from the same mapping: its swaps are undone after
    // scoring (a swap is its own inverse), so the trials share the agent's
    // caches and each costs what its swaps change. No trial remembered (all
    // scores above the bound or not numbers) leaves the agent as it was.
    typedef std::pair<uint32_t, uint32_t> Swap;
    std::vector<Swap> trial, bestTrial;
    double bestScore = 9999.0;
    std::vector<uint8_t> touched(count);
    for (const std::vector<uint32_t>& ordering : allOrderings(count)) {
        trial.clear();
        std::fill(touched.begin(), touched.end(), 0);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t other = ordering[i];
            if (!touched[i] || !touched[other]) {
                trial.push_back({worst[i].position, worst[other].position});
                agent._swapMappingPos(trial.back().first, trial.back().second);
                touched[i] = touched[other] = 1;
            }
        }
        const double score = agent.getFinalScore();
        if (score <= bestScore) {
            bestScore = score;
            bestTrial = trial;
        }
        for (auto swap = trial.rbegin(); swap != trial.rend(); ++swap)
            agent._swapMappingPos(swap->first, swap->second);
    }
    for (const Swap& swap : bestTrial)
        agent._swapMappingPos(swap.first, swap.second);
}

void randomExchanges(Agent& agent, MTRand& rng) {
    const uint32_t positions = uint32_t(agent.mapping().size());
    const uint32_t firstFree = agent.holder().firstNotPrematched();
    if (positions < firstFree + 2)
        return;
    const uint32_t lastOffset = positions - firstFree - 1;
    // Under an objective that keeps G1 paired most pairs of positions could
    // not be exchanged: draw again, a few times at most, rather than waste
    // the child.
    const bool redraw = agent.objective().keepsG1Paired();
    const G1Pairing& pairing = agent.objective().pairing();
    for (int exchange = 0; exchange < 2; ++exchange) {
        uint32_t a, b;
        uint32_t draws = 0;
        do {
            a = firstFree + rng.drawUpTo(lastOffset);
            do {
                b = firstFree + rng.drawUpTo(lastOffset);
            } while (b == a);
        } while (redraw && ++draws < kExchangeDraws && !pairing.changesPairs(agent.mapping(), a, b));
        agent._swapMappingPos(a, b);
    }
}

uint32_t conservativeMoves(Agent& agent, MTRand& rng) {
    const DataHolder& holder = agent.holder();
    const std::vector<uint32_t>& ids = agent.mapping().ids;
    const uint32_t positions = uint32_t(ids.size());
    const uint32_t firstFree = holder.firstNotPrematched();
    if (positions <= firstFree || std::all_of(ids.begin() + firstFree, ids.end(), [](uint32_t id) { return id == 0; }))
        return 0;
    // The last reference slot is not a candidate.
    const uint32_t refNodes = holder.maxNodeId(1 - holder.settings().varGroup);
    const uint32_t limit = refNodes > 0 ? refNodes - 1 : 0;
    const uint32_t lastOffset = positions - firstFree - 1;
    uint32_t moves = 0;
    while (moves < kConservativeMoves) {
        const uint32_t position = firstFree + rng.drawUpTo(lastOffset);
        const uint32_t varId = ids[position];
        if (varId == 0)
            continue;
        ++moves;
        agent._swapMappingPos(position, bestFreeSlotBelow(holder, agent.refMapping(), varId, limit, position, position));
    }
    return moves;
}

}  // namespace Mutators
