/*
 * Writes the network as two plain texts, straight from the order of its node and edge lists. Both
 * use the same node ids unchanged, which is what lets a reader join the table to the edges.
 */
#include "export/SifWriter.h"

#include <ostream>
#include <vector>

void writeSif(std::ostream& out, const AlignedNetwork& network) {
    const std::vector<AlignedNode>& nodes = network.nodes();
    // Marks nodes seen at either end of an edge; the rest would otherwise be missing from the SIF.
    std::vector<bool> linked(nodes.size(), false);
    for (const AlignedEdge& edge : network.edges()) {
        out << nodes[edge.source].id << '\t' << network.kind(edge) << '\t' << nodes[edge.target].id << '\n';
        linked[edge.source] = linked[edge.target] = true;
    }
    for (size_t k = 0; k < nodes.size(); ++k)
        if (!linked[k]) out << nodes[k].id << '\n';
}

void writeNodeTable(std::ostream& out, const AlignedNetwork& network) {
    const std::vector<AlignedAttribute> attributes = network.nodeAttributes();
    out << "id";
    for (const AlignedAttribute& attribute : attributes) out << '\t' << attribute.name;
    out << '\n';
    for (const AlignedNode& node : network.nodes()) {
        out << node.id;
        for (const AlignedAttribute& attribute : attributes) out << '\t' << network.value(node, attribute.field);
        out << '\n';
    }
}
