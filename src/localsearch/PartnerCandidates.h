#pragma once
// For every variable node, the reference nodes it resembles most by the
// graphlet table (which holds the degree distance when no signatures were
// read). Moves that pair a node with one of them reach its likely partner in
// a few draws where a uniform draw takes one in n; the score still decides.
#include <cstddef>
#include <cstdint>
#include <vector>

class DataHolder;

class PartnerCandidates {
public:
    // Keeps the `count` reference ids of least distance per variable node,
    // least first, equal distances by id (fewer when the reference network
    // is smaller). REQUIRES: `holder` precalculated.
    void build(const DataHolder& holder, unsigned count);

    bool empty() const { return _count == 0; }
    unsigned count() const { return _count; }
    // The candidates of variable node `varId` (1-based): count() ids.
    const uint32_t* of(uint32_t varId) const { return _ids.data() + size_t(varId) * _count; }

private:
    unsigned _count = 0;
    std::vector<uint32_t> _ids;  // row k holds node k's candidates; row 0 unused
};
