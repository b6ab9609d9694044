#pragma once
// The measures network-alignment papers report, taken on the undirected simple
// view of both networks: a link joins two proteins with an edge in either
// direction. G1 is the network with fewer proteins (ties: fewer links, then
// group 0; input/G1Group.h), G2 the other; a conserved link is a link of G1
// whose two proteins are paired with two linked proteins of G2 (a kept link
// of base/KeptLink.h).
//   EC   = conserved / links of G1
//   ICS  = conserved / links of G2 among the partners of G1's proteins
//   S3   = conserved / (links of G1 + those induced links - conserved)
//   LCCS = links of the connected piece of conserved links with the most
//          links / links of G1
//   NC   = true pairs the alignment holds / true pairs
// A ratio whose divisor is 0 is 0.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "input/IdPairing.h"

class ProteinHolder;

// Figures by name, in the order they are shown.
using NamedValues = std::vector<std::pair<std::string, double>>;

struct MeasureValues {
    double ec = 0.0;
    double ics = 0.0;
    double s3 = 0.0;
    double lccs = 0.0;
    double nc = 0.0;
    bool hasNC = false;  // NC is only known with true pairs
    // Shown when the run names its objective (--objective, --seq-weight):
    // its cost, and with a similarity file the mean similarity of the
    // aligned pairs (without one it would be a 0 that no file said).
    bool hasObjective = false;
    std::string objectiveName;
    double objective = 0.0;
    bool hasMeanSimilarity = false;
    double meanSimilarity = 0.0;
};

class AlignmentMeasures {
public:
    // Copies the links of both networks. REQUIRES: node ids assigned
    // (ProteinHolder::Prepare succeeded).
    explicit AlignmentMeasures(const ProteinHolder& proteins);

    // REQUIRES: pairing has one element per group-0 id plus one, every id
    // valid, no group-1 id used twice.
    MeasureValues compute(const IdPairing& pairing, const IdPairs* truePairs) const;

    // The group of G1.
    unsigned smallerGroup() const { return _smaller; }

private:
    bool _linked(unsigned group, uint32_t a, uint32_t b) const;

    unsigned _smaller = 0;
    uint32_t _nodeCount[2] = {0, 0};
    std::vector<std::pair<uint32_t, uint32_t>> _links[2];  // (a, b) with id a < id b
    std::vector<std::vector<uint32_t>> _neighbours[2];     // [id]: linked ids, ascending
};

// The measures by their short names ("EC", "ICS", "S3", "LCCS", then "NC" when
// known), in the order the report lists them.
NamedValues namedMeasures(const MeasureValues& values);

// One line per measure, each starting with `prefix`, the label padded to 24
// characters after it, then the value in the default stream format (6
// significant digits); NC only when known, the objective's lines only when
// shown.
std::string measureLines(const MeasureValues& values, const std::string& prefix);
