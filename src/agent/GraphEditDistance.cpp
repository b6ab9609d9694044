#include "agent/GraphEditDistance.h"

#include <cstdint>

#include "input/ProteinNode.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"

namespace {

typedef void (*PairTally)(const DataHolder&, const NodeMapping&, const NodeMapping&, unsigned, GEDInfo&,
                          const unsigned*);

// A node paired with nothing is a node insertion or deletion, and all its links
// count as added or removed here, whatever their direction; the partner
// positions tally the same links once more from their end. Returns false when
// both sides hold a node and the edges still need comparing.
bool tallyEmptyPartner(const DataHolder& h, uint32_t varId, uint32_t refId, GEDInfo& info) {
    if (varId != 0 && refId != 0)
        return false;
    const unsigned v = h.settings().varGroup;
    if (refId != 0) {
        info.counts[kNodeAddedTally] += 1;
        info.counts[12] += h.degree(1 - v, refId);
    } else if (varId != 0) {
        info.counts[kNodeRemovedTally] += 1;
        info.counts[3] += h.degree(v, varId);
    }
    return true;
}

// Without one-way edges every link is mutual, so a kept link is one neighbour
// of the variable node and one of the reference node, partners of each other.
// The reference node's neighbours whose partner is not linked (added links)
// are therefore its degree less the kept count, and one walk suffices.
//
// The walk reads ids and the DataHolder's packed lists, never the nodes: they
// lie scattered in memory, and visiting them dominated the tally.
void calcPairGEDIndexed_undirected(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, unsigned p,
                                   GEDInfo& info, const unsigned* I) {
    if (tallyEmptyPartner(h, A.ids[p], B.ids[p], info))
        return;
    const uint32_t varId = A.ids[p];
    const uint32_t refId = B.ids[p];

    const unsigned v = h.settings().varGroup, r = 1 - v;
    const uint32_t* neighbor = h.neighborIds(v).data() + h.neighborStart(v)[varId];
    const uint32_t* const end = h.neighborIds(v).data() + h.neighborStart(v)[varId + 1];
    const uint32_t varDegree = uint32_t(end - neighbor);
    const uint32_t refDegree = h.neighborStart(r)[refId + 1] - h.neighborStart(r)[refId];
    const uint64_t* refLinked = h.connOutBits(r).row(refId);
    uint32_t kept = 0;
    for (; neighbor != end; ++neighbor) {
        const uint32_t partner = B.ids[I[*neighbor - 1]];
        kept += uint32_t(refLinked[partner / 64] >> (partner % 64)) & 1;
    }
    info.counts[15] += kept;
    info.counts[3] += varDegree - kept;
    info.counts[12] += refDegree - kept;
}

// The list a neighbour sits in gives the own-side bits of its code; the
// partner's table row gives the other side's.
void tallyVariableNeighbors(const NeighborList& list, unsigned ownBits, const uint64_t* refLinks,
                            const NodeMapping& B, const unsigned* I, uint32_t* local) {
    for (uint32_t neighbor : list.ids) {
        const uint32_t partner = B.ids[I[neighbor - 1]];
        ++local[ownBits | packedPair(refLinks, partner) << 2];
    }
}

void tallyReferenceNeighbors(const NeighborList& list, unsigned ownBits, const uint64_t* varLinks,
                             const NodeMapping& A, uint32_t* local) {
    for (uint32_t neighbor : list.ids) {
        const uint32_t partner = A.ids[neighbor - 1];
        ++local[packedPair(varLinks, partner) | ownBits];
    }
}

void calcPairGEDIndexed_directed(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, unsigned p,
                                 GEDInfo& info, const unsigned* I) {
    if (tallyEmptyPartner(h, A.ids[p], B.ids[p], info))
        return;
    const ProteinNode* var = h.nodeOf(h.settings().varGroup, A.ids[p]);
    const ProteinNode* ref = h.nodeOf(1 - h.settings().varGroup, B.ids[p]);

    const uint64_t* varLinks = h.linkCodes(var->group).row(var->id);
    const uint64_t* refLinks = h.linkCodes(ref->group).row(ref->id);
    uint32_t local[kEdgeStateCodes] = {};
    tallyVariableNeighbors(var->outNeighbors, 1, refLinks, B, I, local);
    tallyVariableNeighbors(var->inNeighbors, 2, refLinks, B, I, local);
    tallyVariableNeighbors(var->mutualNeighbors, 3, refLinks, B, I, local);
    tallyReferenceNeighbors(ref->outNeighbors, 4, varLinks, A, local);
    tallyReferenceNeighbors(ref->inNeighbors, 8, varLinks, A, local);
    tallyReferenceNeighbors(ref->mutualNeighbors, 12, varLinks, A, local);

    for (unsigned code = 1; code < kEdgeStateCodes; ++code) {
        // A relation with edges on both sides was met in both list walks.
        const bool bothSides = (code & 3) && (code & 12);
        info.counts[code] += bothSides ? local[code] / 2 : local[code];
    }
}

PairTally pairTallyFor(const DataHolder& h) {
    return h.directedEdges() ? calcPairGEDIndexed_directed : calcPairGEDIndexed_undirected;
}

// The code under which the tally of a position holding variable node varQ and
// reference node refQ counts its relation with the position holding varP and
// refP: bit 0 varQ -> varP, bit 1 varP -> varQ, bits 2 and 3 the same for the
// reference nodes. Id 0 (an empty side) has no links. Rows of p's nodes are
// read, so that a walk around p stays in the same rows.
unsigned relationCode(const DataHolder& h, uint32_t varQ, uint32_t varP, uint32_t refQ, uint32_t refP) {
    const unsigned v = h.settings().varGroup, r = 1 - v;
    if (!h.directedEdges())
        return 3 * packedBit(h.connOutBits(v).row(varP), varQ) | 12 * packedBit(h.connOutBits(r).row(refP), refQ);
    // A row gives p's links out in bit 0 and in in bit 1: the reverse order.
    const unsigned var = packedPair(h.linkCodes(v).row(varP), varQ);
    const unsigned ref = packedPair(h.linkCodes(r).row(refP), refQ);
    return (var >> 1 | (var & 1) << 1) | (ref >> 1 | (ref & 1) << 1) << 2;
}

// The share of `count` positions; `inSet` tells whether a position is one of
// them (inlined: it runs for every neighbour).
template <typename Membership>
void addShare(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, const uint32_t* positions,
              unsigned count, GEDInfo& info, const unsigned* I, Membership inSet) {
    const PairTally tally = pairTallyFor(h);
    const unsigned v = h.settings().varGroup, r = 1 - v;
    for (unsigned member = 0; member < count; ++member) {
        const unsigned p = positions[member];
        tally(h, A, B, p, info, I);
        // A position with an empty side tallies by degrees alone, whatever
        // its neighbours face; the others count each relation with p once.
        const uint32_t varId = A.ids[p], refId = B.ids[p];
        if (varId != 0) {
            const uint32_t* neighbor = h.neighborIds(v).data() + h.neighborStart(v)[varId];
            const uint32_t* const end = h.neighborIds(v).data() + h.neighborStart(v)[varId + 1];
            for (; neighbor != end; ++neighbor) {
                const unsigned q = I[*neighbor - 1];
                if (B.ids[q] == 0 || inSet(q))
                    continue;
                // Without one-way links a neighbour is linked both ways: only
                // the reference side needs the table.
                if (h.directedEdges())
                    ++info.counts[relationCode(h, *neighbor, varId, B.ids[q], refId)];
                else
                    ++info.counts[3 | 12 * packedBit(h.connOutBits(r).row(refId), B.ids[q])];
            }
        }
        if (refId != 0) {
            const uint32_t* neighbor = h.neighborIds(r).data() + h.neighborStart(r)[refId];
            const uint32_t* const end = h.neighborIds(r).data() + h.neighborStart(r)[refId + 1];
            for (; neighbor != end; ++neighbor) {
                const unsigned q = *neighbor - 1;
                if (A.ids[q] == 0 || inSet(q))
                    continue;
                // Linked on the variable side too: met in the walk above.
                if (!h.directedEdges()) {
                    if (!packedBit(h.connOutBits(v).row(varId), A.ids[q]))
                        ++info.counts[12];
                    continue;
                }
                const unsigned code = relationCode(h, A.ids[q], varId, *neighbor, refId);
                if ((code & 3) == 0)
                    ++info.counts[code];
            }
        }
    }
}

// The sum of every position's undirected tally. A kept link is met from
// both ends with the same outcome, so one end suffices (the later id's; the
// readers drop links of a node to itself), and every other count follows from
// degrees: each position's lost and added links are its degrees less its kept ones.
void wholeTallyUndirected(const DataHolder& h, const NodeMapping& B, GEDInfo& info, const unsigned* I) {
    const unsigned v = h.settings().varGroup, r = 1 - v;
    const uint32_t* const start = h.neighborStart(v).data();
    const uint32_t* const neighbors = h.neighborIds(v).data();
    uint32_t keptEnds = 0;
    uint32_t paired = 0;
    for (uint32_t var = 1; var <= h.maxNodeId(v); ++var) {
        const uint32_t ref = B.ids[I[var - 1]];
        if (ref == 0)
            continue;
        ++paired;
        const uint64_t* refLinked = h.connOutBits(r).row(ref);
        // Lists are in id order: the later ids are at the end.
        for (uint32_t k = start[var + 1]; k-- > start[var] && neighbors[k] > var;) {
            const uint32_t partner = B.ids[I[neighbors[k] - 1]];
            keptEnds += 2 * (uint32_t(refLinked[partner / 64] >> (partner % 64)) & 1);
        }
    }
    info.counts[15] += keptEnds;
    info.counts[3] += uint32_t(h.neighborIds(v).size()) - keptEnds;
    info.counts[12] += uint32_t(h.neighborIds(r).size()) - keptEnds;
    info.counts[kNodeAddedTally] += h.maxNodeId(r) - paired;
    info.counts[kNodeRemovedTally] += h.maxNodeId(v) - paired;
}

}  // namespace

void GEDPopulateIndex(const NodeMapping& A, unsigned* I) {
    for (unsigned p = 0; p < A.size(); ++p)
        if (A.ids[p] != 0)
            I[A.ids[p] - 1] = p;
}

void calcPairGEDIndexed(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, unsigned p, GEDInfo& info,
                        const unsigned* I) {
    pairTallyFor(h)(h, A, B, p, info, I);
}

void calcSetShareIndexed(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, const uint32_t* positions,
                         unsigned count, GEDInfo& info, const unsigned* I) {
    // Most neighbours are outside the set: a one-word filter of the
    // positions' low bits rules them out before any scan.
    uint64_t filter = 0;
    for (unsigned k = 0; k < count; ++k)
        filter |= uint64_t(1) << (positions[k] % 64);
    addShare(h, A, B, positions, count, info, I, [positions, count, filter](unsigned q) {
        if (!((filter >> (q % 64)) & 1))
            return false;
        for (unsigned k = 0; k < count; ++k)
            if (positions[k] == q)
                return true;
        return false;
    });
}

void calcSwapShareIndexed(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, unsigned i, unsigned j,
                          GEDInfo& info, const unsigned* I) {
    const uint32_t pair[2] = {i, j};
    addShare(h, A, B, pair, 2, info, I, [i, j](unsigned q) { return q == i || q == j; });
}

void calcWholeGEDIndexed(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, GEDInfo& info,
                         const unsigned* I) {
    if (!h.directedEdges()) {
        wholeTallyUndirected(h, B, info, I);
        return;
    }
    const PairTally tally = pairTallyFor(h);
    for (unsigned p = 0; p < A.size(); ++p)
        tally(h, A, B, p, info, I);
}
