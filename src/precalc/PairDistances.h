#pragma once

class ProteinNode;

// Weight of each of the 73 graphlet orbits: 1 - ln(o) / ln(73), o being the
// orbit's dependency count.
extern const double graphlet_weights[73];
// The weights' sum to ten significant digits; keeps the distance within 0..1.
constexpr double GRAPHLET_WEIGHT_DIVISOR = 30.24731991;

// Distance of two graphlet signatures, symmetric, 0 for equal signatures,
// below 1 otherwise. REQUIRES: both prototypes have their graphlet logs.
double calcGraphletDistance(const ProteinNode* a, const ProteinNode* b);

// Distance of the in- and out-degrees, symmetric, 0 for equal degrees.
// REQUIRES: both prototypes have their degree logs.
double calcNodeDegreeDistance(const ProteinNode* a, const ProteinNode* b);
