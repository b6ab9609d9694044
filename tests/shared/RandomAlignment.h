#pragma once
// Small random networks and arrangements for the tests that hold the fast
// scoring paths equal to plain ones. Every generator is seeded by the caller.
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AlignmentFixture.h"

typedef std::set<std::pair<std::string, std::string>> EdgeSet;  // (from, to) by name

struct RandomNetwork {
    std::string sif;
    EdgeSet edges;
};

// Nodes named from a pool shared by both groups (prematched when that is on)
// and from the group's own names; every node has at least one link. A large
// network has node ids beyond 64, where packed table rows take a second word.
RandomNetwork randomNetwork(std::mt19937& rng, unsigned group, bool directed, bool large);

// A random arrangement that keeps the prematched positions.
NodeMapping shuffled(const DataHolder& data, std::mt19937& rng);

struct Trial {
    unsigned seed;
    bool directed;
    bool prematch;
    unsigned varGroup;
    bool large;
};

// A fixed spread of trials over direction, prematching, variable group and size.
std::vector<Trial> trials();

// Loads the trial's networks into `fixture`, their links by name into `edges`.
// With `everyTerm` every score term is active and the costs are unequal, so a
// wrong tally or a stale cache shows in the scores; without, the settings are
// the defaults (the GED alone).
bool loadTrial(const Trial& trial, AlignmentFixture& fixture, EdgeSet edges[2], bool everyTerm);
