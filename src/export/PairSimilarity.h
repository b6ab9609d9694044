#pragma once
// The sequence similarity of the pairs of an alignment, as the run scores it.
#include <vector>

#include "input/IdPairing.h"

class DataHolder;

// Per group-0 id the similarity (0 to 1) of its pair, 0 for an unpaired id;
// empty when the run holds no similarity table (no --seqsim, or similarity
// weighted 0). REQUIRES: precalculated.
std::vector<double> pairSimilarities(const DataHolder& data, const IdPairing& pairing);
