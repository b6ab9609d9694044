#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// One side of an alignment: per position a node id, 0 = empty. Ids only, so
// that copying and shuffling a mapping moves four bytes a position; the
// DataHolder turns an id into its node.
struct NodeMapping {
    std::vector<uint32_t> ids;
    uint64_t hash[2] = {0, 0};  // MurmurHash3 x64-128 of ids, valid only with hashValid
    bool hashValid = false;

    size_t size() const { return ids.size(); }
    // Exchanges the contents of positions i and j; the hash is left to the caller.
    void swapPositions(size_t i, size_t j) { std::swap(ids[i], ids[j]); }
};
