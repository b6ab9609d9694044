/*
 * Counts the links of G2 whose two ends both have a partner, either over the whole mapping or as
 * the difference one exchange makes. Both ways walk the neighbour lists of G2, where the
 * neighbours of id lie from start[id] up to start[id + 1], and ask _partnered about the ends.
 * Nothing is cached, so change must see mapping and index as they are before the exchange.
 */
#include "objectives/InducedLinks.h"

#include <algorithm>

#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"

InducedLinks::InducedLinks(const DataHolder& holder, bool g2IsVariable)
    : _holder(&holder),
      _refMapping(&holder.refMapping()),
      _g2(g2IsVariable ? holder.settings().varGroup : 1 - holder.settings().varGroup),
      _g2IsVariable(g2IsVariable) {}

uint32_t InducedLinks::_proteinAt(const NodeMapping& mapping, unsigned p) const {
    return _g2IsVariable ? mapping.ids[p] : _refMapping->ids[p];
}

bool InducedLinks::_partnered(const NodeMapping& mapping, const uint32_t* index, uint32_t id) const {
    // Ids start at 1 and the arrays at 0, so id 0 must be ruled out before the call. The index is
    // read only when G2 is variable.
    return _g2IsVariable ? _refMapping->ids[index[id - 1]] != 0 : mapping.ids[id - 1] != 0;
}

uint32_t InducedLinks::_partneredNeighbours(const NodeMapping& mapping, const uint32_t* index, uint32_t id,
                                            uint32_t skip) const {
    const uint32_t* neighbours = _holder->neighborIds(_g2).data();
    const uint32_t* start = _holder->neighborStart(_g2).data();
    uint32_t linked = 0;
    for (uint32_t k = start[id]; k < start[id + 1]; ++k)
        linked += neighbours[k] != skip && _partnered(mapping, index, neighbours[k]);
    return linked;
}

uint32_t InducedLinks::count(const NodeMapping& mapping, const uint32_t* index) const {
    const uint32_t* neighbours = _holder->neighborIds(_g2).data();
    const uint32_t* start = _holder->neighborStart(_g2).data();
    uint32_t links = 0;
    for (uint32_t id = 1; id <= _holder->maxNodeId(_g2); ++id) {
        if (!_partnered(mapping, index, id))
            continue;
        // A link stands in the lists of both ends and is counted at the lower id: 3-7 counts at 3
        // and is passed over at 7.
        for (uint32_t k = start[id]; k < start[id + 1]; ++k)
            links += neighbours[k] > id && _partnered(mapping, index, neighbours[k]);
    }
    return links;
}

int32_t InducedLinks::change(const NodeMapping& mapping, const uint32_t* index, unsigned i, unsigned j) const {
    const uint32_t first = _proteinAt(mapping, i), second = _proteinAt(mapping, j);
    const bool firstLoses = first != 0 && _partnered(mapping, index, first);
    const bool secondLoses = !firstLoses && second != 0 && _partnered(mapping, index, second);
    // As changedBy holds, at most one of the two has a partner now, and 0 means that no protein
    // loses one.
    const uint32_t losing = firstLoses ? first : secondLoses ? second : 0;
    // When neither had a partner, one of the two positions holds no protein.
    const uint32_t gaining = firstLoses ? second : secondLoses ? first : std::max(first, second);
    // Neither counts the other: the losing one is alone afterwards, the gaining one before.
    const uint32_t lost = losing != 0 ? _partneredNeighbours(mapping, index, losing, gaining) : 0;
    // Other proteins keep their state, so only links at these two matter: 3 lost and 5 gained give
    // +2. The casts come before the subtraction so that a loss turns negative instead of wrapping.
    const uint32_t gained = gaining != 0 ? _partneredNeighbours(mapping, index, gaining, losing) : 0;
    return int32_t(gained) - int32_t(lost);
}
