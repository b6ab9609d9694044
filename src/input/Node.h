#pragma once
#include <set>

// Graph node: the edges of one node, as sets ordered by node address.
class Node {
public:
    virtual ~Node() = default;

    std::set<Node*> successors;    // nodes this node has an edge to
    std::set<Node*> predecessors;  // nodes that have an edge to this node
    std::set<Node*> adjacent;      // nodes linked by an edge in either direction
};
