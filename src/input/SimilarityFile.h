#pragma once
// The sequence-similarity file of --seqsim, read into the pairs it lists:
// three columns (two proteins and a similarity), or the tabular output of an
// all-against-all protein search (BLAST+ and DIAMOND -outfmt 6 or 7).
#include <cstdint>
#include <string>
#include <vector>

#include "input/ProteinHolder.h"

namespace tolvar {

struct SimilarityOptions {
    double maxEvalue;  // search hits above it are left out
    // The run has no other similarity than this file's: a file without a
    // single protein pair is refused rather than read as no similarity.
    bool needed = false;
};

// One listed pair: the ids of its proteins by group, and its similarity
// within [0, 1], 1 the most similar.
struct SimilarityPair {
    uint32_t ids[2];
    double similarity;
};

// What each line became; every count but `lines` and `pairs` was said on
// standard error when above 0.
struct SimilarityCounts {
    bool tabular = false;
    unsigned lines = 0;          // neither empty nor a comment
    unsigned malformed = 0;      // no pair and number: skipped
    unsigned unknown = 0;        // a protein no network has: skipped
    unsigned swapped = 0;        // of the unknown, three-column lines that name the networks the other way round
    unsigned withinNetwork = 0;  // search hits between proteins of one network: skipped
    unsigned aboveEvalue = 0;    // search hits above the e-value cut: skipped
    unsigned repeated = 0;       // lines naming a pair already read; the larger value kept
    unsigned negative = 0;       // pairs whose value was below 0, read as 0
    double largest = 0.0;        // the largest value read; above 1, every value was divided by it
};

// `read` is false when the file could not be opened, held a number that is
// no finite value, or named no pair of proteins of the two networks.
struct SimilarityRead {
    bool read = false;
    std::vector<SimilarityPair> pairs;  // each pair once, in the order first read
    SimilarityCounts counts;
};

// Reads the file whose first column names proteins of `group` (for search
// output: a name in both networks is taken as one of `group`), after the
// proteins have their ids. Lines that cannot be used are said and skipped.
SimilarityRead readSimilarities(const std::string& path, unsigned group, ProteinHolder& proteins,
                                const SimilarityOptions& options);

}  // namespace tolvar
