#pragma once
// Graph edit distance tallies of an alignment. A mapping pairs, position by
// position, a variable-group node (or nothing) with the reference node of the
// same position in the DataHolder's refMapping. The tallies count, per
// edge-state code, how the edges around a position differ between the two
// networks; costs are applied by the caller with DataHolder::gedCost.
//
// Shared arguments:
//   A  the variable-group mapping being scored; every variable id occurs once.
//   B  always DataHolder::refMapping: position q holds reference id q + 1.
//   I  index vector: I[id - 1] is the position of variable node id in A.
// The functions only add to `info`; zero it before a fresh tally. They read
// nothing but their arguments, so threads may call them on different mappings.
#include "base/GEDInfo.h"
#include "precalc/NodeMapping.h"

class DataHolder;

// For every position p of A holding a node, sets I[id - 1] = p. Entries of ids
// absent from A are left unchanged. REQUIRES: I has room for the largest id.
void GEDPopulateIndex(const NodeMapping& A, unsigned* I);

// Adds the tallies of position p. Work is proportional to the degrees of the
// two nodes at p. Every relation around p is counted once.
void calcPairGEDIndexed(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, unsigned p,
                        GEDInfo& info, const unsigned* I);

// Adds the part of the whole-mapping tally that depends on what positions i
// and j hold: their own tallies, and at every other position the counts of its
// relations with i and j. So the whole tally changes by this share's change
// when i and j exchange nodes. Work is proportional to the degrees of the
// nodes at i and j. REQUIRES: i != j.
void calcSwapShareIndexed(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, unsigned i, unsigned j,
                          GEDInfo& info, const unsigned* I);
// The same share for `count` distinct positions: exchanges among them change
// the whole tally by this share's change, however many there are. Work is
// proportional to the degrees of their nodes times a scan of the set.
void calcSetShareIndexed(const DataHolder& h, const NodeMapping& A, const NodeMapping& B, const uint32_t* positions,
                         unsigned count, GEDInfo& info, const unsigned* I);

// Adds the tallies of every position. Each link is counted from both ends (a
// link of a node paired with nothing once at the node's own position, as code 3
// or 12); callers halve the sums. Node tallies 16 and 17 count once.
void calcWholeGEDIndexed(const DataHolder& h, const NodeMapping& A, const NodeMapping& B,
                         GEDInfo& info, const unsigned* I);
