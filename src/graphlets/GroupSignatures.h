#pragma once
// Graphlet signatures of one network of the registry, counted from its links:
// the simple undirected view of the group, the name of the signature file
// that holds its counts and the file's lines, in the format the signature
// reader takes.
#include <iosfwd>
#include <string>
#include <vector>

#include "graphlets/OrbitCounts.h"
#include "graphlets/UndirectedGraph.h"

class ProteinHolder;

class GroupSignatures {
public:
    // Takes the group's nodes in name order and every link in either
    // direction once. REQUIRES: the group is 0 or 1.
    GroupSignatures(const ProteinHolder& proteins, unsigned group);

    const UndirectedGraph& graph() const { return _graph; }

    // "grsig-L-S.sigs": L links, S a checksum of the names of both ends of
    // every link, so an edited network never meets the counts of another.
    std::string fileName() const;

    // One line per node: its name and its 73 counts. False on a stream error.
    bool write(std::ostream& out, const OrbitCounts& counts) const;

    // Whether a file found under fileName() still holds counts of this
    // network: a line of 73 whole numbers for every node, none for another
    // name, none twice, and orbit 0 equal to the node's degree. False, with
    // the first fault and its line in `fault`, when it does not.
    bool check(std::istream& in, std::string& fault) const;

private:
    std::vector<std::string> _names;  // node k's name, in name order
    UndirectedGraph _graph;
};
