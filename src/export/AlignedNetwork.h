#pragma once
// The aligned network that the exports write: one node per aligned pair and
// one per unaligned protein of either network, and one edge per pair of nodes
// linked in either network, on the same undirected simple view as the
// measures. An edge is conserved when linked in both networks.
#include <cstdint>
#include <string>
#include <vector>

#include "input/IdPairing.h"

class ProteinHolder;
class ProteinNode;

struct AlignedNode {
    std::string id;                   // unique; carries the network, see AlignedNetwork
    const ProteinNode* protein[2];    // the protein of group 0 and of group 1; null for none
};

// direction[g]: how group g links the source's protein to the target's:
// 0 not at all, 1 forward (source to target), 2 backward, 3 both ways.
struct AlignedEdge {
    uint32_t source;  // node index, less than target
    uint32_t target;
    uint8_t direction[2];
};

// A number as the report writes it: the default stream format, 6 significant digits.
std::string formatNumber(double value);

// An attribute of nodes or edges as the exports name and type it.
struct AlignedAttribute {
    enum Field { kProtein1, kProtein2, kSimilarity, kPrematched, kNetwork, kProtein, kKind, kDirection0, kDirection1 };
    Field field;
    std::string name;
    const char* type;  // GraphML's: "string", "double" or "boolean"
};

class AlignedNetwork {
public:
    // Nodes in order: aligned pairs and unaligned group-0 proteins by group-0
    // name, then unaligned group-1 proteins by name; edges ordered by source,
    // then target. `similarity` is empty or holds the sequence similarity of
    // each group-0 id's pair. REQUIRES: ids assigned (ProteinHolder::Prepare
    // succeeded), pairing as AlignmentMeasures::compute requires it.
    AlignedNetwork(const ProteinHolder& proteins, const IdPairing& pairing, std::vector<double> similarity);

    const std::vector<AlignedNode>& nodes() const { return _nodes; }
    const std::vector<AlignedEdge>& edges() const { return _edges; }
    // The group name, or "1" and "2" when the names are equal, empty, or hold
    // a character that would make node ids ambiguous (':', '|', control).
    const std::string& networkLabel(unsigned group) const { return _labels[group]; }
    // "conserved", or "only-" and the label of the one network that links the pair.
    std::string kind(const AlignedEdge& edge) const;
    // Whether some link goes one way only: directions then say something.
    bool directed() const { return _directed; }
    bool hasSimilarity() const { return !_similarity.empty(); }

    // The node attributes in order: protein1, protein2, similarity when
    // known, prematched, network, protein; a pair node has the first four,
    // an unaligned one the last two.
    std::vector<AlignedAttribute> nodeAttributes() const;
    // kind, then direction-<label> of each network when directed().
    std::vector<AlignedAttribute> edgeAttributes() const;
    // The attribute's value as text, numbers with 6 significant digits;
    // empty where the node or edge has none.
    std::string value(const AlignedNode& node, AlignedAttribute::Field field) const;
    std::string value(const AlignedEdge& edge, AlignedAttribute::Field field) const;

    // "forward", "backward" or "both"; empty for 0.
    static const char* directionName(uint8_t direction);

private:
    void _addNodes(const ProteinHolder& proteins, const IdPairing& pairing);
    void _addEdges(const ProteinHolder& proteins);

    std::string _labels[2];
    std::vector<double> _similarity;
    std::vector<AlignedNode> _nodes;
    std::vector<AlignedEdge> _edges;
    std::vector<uint32_t> _nodeOf[2];  // [group][id]: index of the node holding the protein
    bool _directed = false;
};
