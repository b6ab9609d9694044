#pragma once
// The sequence-similarity file of --seqsim, read into the pairs it lists.
#include <cstdint>
#include <string>
#include <vector>

#include "input/ProteinHolder.h"

namespace tolvar {

// One listed pair: the ids of its proteins by group, and its similarity
// within [0, 1], 1 the most similar.
struct SimilarityPair {
    uint32_t ids[2];
    double similarity;
};

// What a similarity file held. `read` is false when the file could not be
// opened or held lines the run cannot go on without.
struct SimilarityRead {
    bool read = false;
    std::vector<SimilarityPair> pairs;  // in the file's order; a pair listed twice, twice
};

// Reads the file whose first column names proteins of `group`, after the
// proteins have their ids. Lines without two names and a number are said
// and skipped; a line naming an unknown protein fails the file.
SimilarityRead readSimilarities(const std::string& path, unsigned group, ProteinHolder& proteins);

}  // namespace tolvar
