/*
 * Streams the aligned network as GraphML in one pass: attribute declarations, graph data, nodes,
 * then edges. Declarations and data are tied together only by key ids built from domain and
 * position, so the loops for each domain must run over the same list in the same order. Node ids
 * are escaped and made unique once, before the first node is written, and edges look them up by
 * node index, so each edge names its ends exactly as the node elements do.
 */
#include "export/GraphmlWriter.h"

#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "export/XmlText.h"

namespace {

void writeKey(std::ostream& out, const std::string& id, const char* domain, const std::string& name,
              const char* type) {
    out << "  <key id=\"" << id << "\" for=\"" << domain << "\" attr.name=\"" << xmlEscaped(name)
        << "\" attr.type=\"" << type << "\"/>\n";
}

// An empty value stands for an attribute the node or edge does not have, so the element is left
// out altogether. An empty element would not parse as a number under a key of type double.
void writeData(std::ostream& out, const char* indent, const std::string& key, const std::string& value) {
    if (!value.empty()) out << indent << "<data key=\"" << key << "\">" << xmlEscaped(value) << "</data>\n";
}

// Key ids by domain and position: names may hold blanks or repeat across domains.
std::string keyId(const char* domain, size_t index) { return domain + std::to_string(index); }

// The escaped node ids, made unique: names that differ only in bytes XML
// cannot carry escape alike, and the later ones get "#2", "#3", ... (the
// first free), so no node swallows another.
std::vector<std::string> uniqueNodeIds(const std::vector<AlignedNode>& nodes) {
    std::vector<std::string> ids;
    std::unordered_set<std::string> taken;
    // Every escaped id is taken before any suffix is chosen, so a suffix cannot collide with the
    // own id of a later node. With "A", "A", "A#2" the second node finds "A#2" taken and becomes
    // "A#3", and the third keeps its id.
    for (const AlignedNode& node : nodes) taken.insert(ids.emplace_back(xmlEscaped(node.id)));
    std::unordered_set<std::string> written;
    for (std::string& id : ids) {
        // The first node with an id keeps it unchanged; insertion fails only for a repeat.
        if (written.insert(id).second) continue;
        unsigned k = 2;
        while (taken.count(id + "#" + std::to_string(k))) ++k;
        id += "#" + std::to_string(k);
        // The new id is taken as well, so a further repeat of the same id moves on to the next
        // free number.
        taken.insert(id);
        written.insert(id);
    }
    return ids;
}

}  // namespace

void writeGraphml(std::ostream& out, const AlignedNetwork& network, const NamedValues& graphValues) {
    const std::vector<AlignedAttribute> nodeAttributes = network.nodeAttributes();
    const std::vector<AlignedAttribute> edgeAttributes = network.edgeAttributes();
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
           "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
           "    xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
           "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n";
    for (size_t k = 0; k < graphValues.size(); ++k)
        writeKey(out, keyId("graph", k), "graph", graphValues[k].first, "double");
    for (size_t k = 0; k < nodeAttributes.size(); ++k)
        writeKey(out, keyId("node", k), "node", nodeAttributes[k].name, nodeAttributes[k].type);
    for (size_t k = 0; k < edgeAttributes.size(); ++k)
        writeKey(out, keyId("edge", k), "edge", edgeAttributes[k].name, edgeAttributes[k].type);

    out << "  <graph id=\"alignment\" edgedefault=\"undirected\">\n";
    for (size_t k = 0; k < graphValues.size(); ++k)
        writeData(out, "    ", keyId("graph", k), formatNumber(graphValues[k].second));
    // The vector is parallel to network.nodes(), which lets both the node loop and the edge loop
    // index it directly.
    const std::vector<std::string> ids = uniqueNodeIds(network.nodes());
    for (size_t n = 0; n < ids.size(); ++n) {
        const AlignedNode& node = network.nodes()[n];
        out << "    <node id=\"" << ids[n] << "\">\n";
        for (size_t k = 0; k < nodeAttributes.size(); ++k)
            writeData(out, "      ", keyId("node", k), network.value(node, nodeAttributes[k].field));
        out << "    </node>\n";
    }
    // The graph is declared undirected, so which way a link runs can be told only by the edge's
    // direction attributes, not by the order of source and target.
    for (const AlignedEdge& edge : network.edges()) {
        out << "    <edge source=\"" << ids[edge.source] << "\" target=\"" << ids[edge.target] << "\">\n";
        for (size_t k = 0; k < edgeAttributes.size(); ++k)
            writeData(out, "      ", keyId("edge", k), network.value(edge, edgeAttributes[k].field));
        out << "    </edge>\n";
    }
    out << "  </graph>\n</graphml>\n";
}
