#pragma once
// The aligned network for Cytoscape's plain import: the edges as SIF, the
// node attributes as a table beside it.
#include <iosfwd>

#include "export/AlignedNetwork.h"

// "<source id>\t<kind>\t<target id>" per edge, then each node without edges
// alone on its line.
void writeSif(std::ostream& out, const AlignedNetwork& network);

// A header line "id" and the node attributes' names, then one line per node;
// tab-separated, a field left empty where the node has no such attribute.
void writeNodeTable(std::ostream& out, const AlignedNetwork& network);
