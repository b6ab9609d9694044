#pragma once
// The aligned network as one undirected GraphML document, for Cytoscape,
// networkx, igraph and Gephi.
#include <iosfwd>

#include "export/AlignedNetwork.h"
#include "measures/AlignmentMeasures.h"

// Declares every attribute, then writes the graph values as graph data and
// each node and edge with the attributes it has. All text is XML-escaped.
void writeGraphml(std::ostream& out, const AlignedNetwork& network, const NamedValues& graphValues);
