#pragma once
// S3's divisor needs the links of G2 whose two proteins both have a partner
// (the links G1's partners induce in G2). G2's protein at a position is the
// reference node there when G2 is the reference group, else the variable
// node; a reference node y has a partner when position y - 1 holds a
// variable node, a variable node when its position holds a reference node.
#include <cstdint>

#include "precalc/NodeMapping.h"

class DataHolder;

class InducedLinks {
public:
    InducedLinks() = default;
    InducedLinks(const DataHolder& holder, bool g2IsVariable);

    // Over the whole mapping; `index` holds every variable node's position.
    uint32_t count(const NodeMapping& mapping, const uint32_t* index) const;
    // What exchanging the variable sides of positions i and j, a move that
    // changedBy, does to the count, read from the mapping before it in
    // O(the two proteins' degrees): one protein of G2 there loses its
    // partner and the other (if any) gains one.
    int32_t change(const NodeMapping& mapping, const uint32_t* index, unsigned i, unsigned j) const;
    // Whether exchanging the variable sides of positions i and j gives or
    // takes a partner: otherwise the count stays.
    bool changedBy(const NodeMapping& mapping, unsigned i, unsigned j) const {
        if (_g2IsVariable)
            return (_refMapping->ids[i] != 0) != (_refMapping->ids[j] != 0);
        return (mapping.ids[i] != 0) != (mapping.ids[j] != 0);
    }

private:
    uint32_t _proteinAt(const NodeMapping& mapping, unsigned p) const;
    bool _partnered(const NodeMapping& mapping, const uint32_t* index, uint32_t id) const;
    uint32_t _partneredNeighbours(const NodeMapping& mapping, const uint32_t* index, uint32_t id,
                                  uint32_t skip) const;

    const DataHolder* _holder = nullptr;
    const NodeMapping* _refMapping = nullptr;
    unsigned _g2 = 0;
    bool _g2IsVariable = false;
};
