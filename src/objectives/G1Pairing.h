#pragma once
// Under the ec and s3 objectives every protein of G1 keeps a partner: with
// proteins left unpaired a search would raise S3 by dropping the links it
// cannot keep. Positions below the reference count hold a reference node;
// G1 is the variable group (its nodes stay in those positions) or the
// reference group (those positions never hold an empty variable side).
#include <cstdint>

#include "precalc/NodeMapping.h"

class DataHolder;

class G1Pairing {
public:
    G1Pairing() = default;
    G1Pairing(const DataHolder& holder, bool g1IsVariable);

    // Whether exchanging the variable sides of positions i and j leaves every
    // G1 protein of `mapping` paired (it does when it was so before).
    bool allows(const NodeMapping& mapping, unsigned i, unsigned j) const {
        const bool iPaired = i < _refCount, jPaired = j < _refCount;
        if (iPaired == jPaired)
            return true;
        const unsigned paired = iPaired ? i : j, lone = iPaired ? j : i;
        // Never empties a paired position's G1 side, never sends a G1 node away.
        return mapping.ids[paired] == 0 || (!_g1IsVariable && mapping.ids[lone] != 0);
    }
    // Whether exchanging positions i and j can change the aligned pairs and
    // keeps every G1 protein paired: two lone positions, or two empty ones,
    // change nothing.
    bool changesPairs(const NodeMapping& mapping, unsigned i, unsigned j) const {
        return (i < _refCount || j < _refCount) && mapping.ids[i] != mapping.ids[j] && allows(mapping, i, j);
    }
    // Pairs every unpaired G1 protein of `mapping`, in position order, with
    // the first free partner, leaving the positions below `fixed` alone.
    void pairAll(NodeMapping& mapping, unsigned fixed) const;

private:
    unsigned _refCount = 0;
    bool _g1IsVariable = true;
};
