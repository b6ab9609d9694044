#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// An alignment by node id: element k is the group-1 id paired with the group-0
// protein of id k (0 = none); element 0 is unused.
using IdPairing = std::vector<uint32_t>;

// Pairs as (group-0 id, group-1 id).
using IdPairs = std::vector<std::pair<uint32_t, uint32_t>>;
