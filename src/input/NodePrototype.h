#pragma once
#include <cstdint>
#include <string>

// Orbits of the graphlets with two to five nodes.
constexpr unsigned kGraphletOrbits = 73;

// Per-name record of one group carrying what per-protein files say about the
// protein. Exists before its node when a signature is read first.
struct NodePrototype {
    explicit NodePrototype(const std::string& protoName) : name(protoName) {}

    std::string name;
    uint64_t graphletCounts[kGraphletOrbits] = {};  // valid once hasSignature
    double graphletLogs[kGraphletOrbits] = {};      // ln(count + 1), set by Prepare
    bool hasSignature = false;
    double logInDegree = 0.0;   // ln(predecessors + 1), set by Prepare
    double logOutDegree = 0.0;  // ln(successors + 1), set by Prepare
};
