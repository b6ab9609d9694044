#pragma once
// Input files for whole runs, generated from a fixed seed: a pair of
// networks with a known true pairing, and the optional inputs (graphlet
// signatures, a BLAST matrix, a similarity file) that favour true partners.
#include <string>

struct GeneratedPairShape {
    unsigned proteins;     // per network
    unsigned sharedNames;  // true pairs named alike in both networks, so prematched
    bool directed;         // one-way links besides mutual ones
};

// Writes a.sif (group A) and b.sif (group B): A is a ring with chords and some
// random links; B is A under other names with one link in ten moved, and,
// when directed, some directions flipped.
void writeGeneratedPair(const GeneratedPairShape& shape);
// Writes a.sigs and b.sigs: 73 counts per protein, near-equal for true pairs.
void writeGeneratedSignatures(const GeneratedPairShape& shape);
// Writes pair.blast: every protein of both networks, low e-values for true pairs.
void writeGeneratedBlast(const GeneratedPairShape& shape);
// Writes sim.txt (first column group A): high similarity for true pairs,
// random values for some others.
void writeGeneratedSimilarity(const GeneratedPairShape& shape);
