#pragma once
#include <cstdint>
#include <vector>

class ProteinNode;

// One side of an alignment: per position a node id (0 = empty) and the node.
// ids and node always have the same length.
struct NodeMapping {
    std::vector<uint32_t> ids;
    std::vector<const ProteinNode*> node;
    uint64_t hash[2] = {0, 0};  // MurmurHash3 x64-128 of ids, valid only with hashValid
    bool hashValid = false;

    size_t size() const { return ids.size(); }
};
