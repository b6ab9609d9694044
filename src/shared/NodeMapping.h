#pragma once
#include <cstdint>
#include <utility>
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
    // Exchanges the contents of positions i and j; the hash is left to the caller.
    void swapPositions(size_t i, size_t j) {
        std::swap(ids[i], ids[j]);
        std::swap(node[i], node[j]);
    }
};
