#include "export/GraphmlWriter.h"

#include <ostream>
#include <string>

#include "export/XmlText.h"

namespace {

void writeKey(std::ostream& out, const std::string& id, const char* domain, const std::string& name,
              const char* type) {
    out << "  <key id=\"" << id << "\" for=\"" << domain << "\" attr.name=\"" << xmlEscaped(name)
        << "\" attr.type=\"" << type << "\"/>\n";
}

void writeData(std::ostream& out, const char* indent, const std::string& key, const std::string& value) {
    if (!value.empty()) out << indent << "<data key=\"" << key << "\">" << xmlEscaped(value) << "</data>\n";
}

// Key ids by domain and position: names may hold blanks or repeat across domains.
std::string keyId(const char* domain, size_t index) { return domain + std::to_string(index); }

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
    for (const AlignedNode& node : network.nodes()) {
        out << "    <node id=\"" << xmlEscaped(node.id) << "\">\n";
        for (size_t k = 0; k < nodeAttributes.size(); ++k)
            writeData(out, "      ", keyId("node", k), network.value(node, nodeAttributes[k].field));
        out << "    </node>\n";
    }
    const std::vector<AlignedNode>& nodes = network.nodes();
    for (const AlignedEdge& edge : network.edges()) {
        out << "    <edge source=\"" << xmlEscaped(nodes[edge.source].id) << "\" target=\""
            << xmlEscaped(nodes[edge.target].id) << "\">\n";
        for (size_t k = 0; k < edgeAttributes.size(); ++k)
            writeData(out, "      ", keyId("edge", k), network.value(edge, edgeAttributes[k].field));
        out << "    </edge>\n";
    }
    out << "  </graph>\n</graphml>\n";
}
