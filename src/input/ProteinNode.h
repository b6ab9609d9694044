#pragma once
#include <cstdint>

#include "input/NeighborList.h"
#include "input/Node.h"

struct NodePrototype;

// No position in the BLAST file's protein list.
constexpr uint32_t kNoBlastIndex = 0xFFFFFFFFu;

// A protein of one network. Its name is proto->name.
class ProteinNode : public Node {
public:
    ProteinNode(uint32_t nodeGroup, NodePrototype* nodeProto) : group(nodeGroup), proto(nodeProto) {}
    ~ProteinNode() override = default;

    uint32_t id = 0;  // 1-based within the group; 0 until ids are assigned
    uint32_t group;
    NodePrototype* proto;  // never null; owned by the ProteinHolder
    uint32_t blastIndex = kNoBlastIndex;
    // Filled by the precalculation.
    NeighborList neighbors;        // all adjacent nodes
    NeighborList outNeighbors;     // successors that are not predecessors
    NeighborList inNeighbors;      // predecessors that are not successors
    NeighborList mutualNeighbors;  // both successor and predecessor
    bool prematched = false;       // paired with the same name in the other group
};
