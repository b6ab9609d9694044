#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class ProteinNode;

// Two parallel lists: entry k of ids and nodes describes the same neighbour.
struct NeighborList {
    std::vector<uint32_t> ids;
    std::vector<const ProteinNode*> nodes;

    size_t size() const { return ids.size(); }
};
