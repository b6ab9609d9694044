#pragma once
// The plain reference: visits every connected induced subgraph of two to
// five nodes once and adds one to the orbit of each of its nodes. Its time
// grows with the number of such subgraphs, so it suits small graphs only.
#include "graphlets/OrbitCounts.h"
#include "graphlets/UndirectedGraph.h"

OrbitCounts countOrbitsByEnumeration(const UndirectedGraph& graph);
