#pragma once
// Small random networks and arrangements for the tests that hold the fast
// scoring paths equal to plain ones. Every generator is seeded by the caller.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AlignmentFixture.h"
#include "settings/ObjectiveID.h"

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

// Runs body on every trial loaded by loadTrial, GED alone and with every
// term, each under a trace that names it, until the first fatal failure.
void forEachTrial(const std::function<void(const Trial&, AlignmentFixture&, bool everyTerm)>& body);

// Similarities by (group-0 name, group-1 name); unlisted pairs are 0.
typedef std::map<std::pair<std::string, std::string>, double> SimilarityMap;

// An objective with its similarity share (negative: --seq-weight not given)
// and whether the similarity file and every score term are used.
struct ObjectiveCase {
    ObjectiveID objective;
    double seqWeight;
    bool similarities;
    bool everyTerm;
};

// Every objective with and without a similarity share and the other terms.
std::vector<ObjectiveCase> objectiveCases();

// loadTrial under the case's objective; with similarities, a random third
// of the pairs get one, listed in `similarity`.
bool loadObjectiveTrial(const Trial& trial, const ObjectiveCase& objective, AlignmentFixture& fixture,
                        EdgeSet edges[2], SimilarityMap& similarity);

// The case's cost of an agent's alignment by the definitions: 1 - EC or
// 1 - S3 from AlignmentMeasures (or the final score of the configuration
// keys), mixed with the similarity summed by name over G1's proteins.
double expectedObjectiveCost(AlignmentFixture& fixture, const SimilarityMap& similarity, const NodeMapping& mapping);

// Whether every protein of the measures' G1 has a partner in the mapping.
bool everyG1ProteinPaired(const AlignmentFixture& fixture, const NodeMapping& mapping);

using ObjectiveTrialBody =
    std::function<void(const Trial&, const ObjectiveCase&, AlignmentFixture&, const SimilarityMap&)>;

// Runs body on every trial under the objective case, loaded by
// loadObjectiveTrial, each under a trace that names it, until the first
// fatal failure.
void forEachTrialUnder(const ObjectiveCase& objective, const ObjectiveTrialBody& body);

// forEachTrialUnder for every objective case in turn.
void forEachObjectiveTrial(const ObjectiveTrialBody& body);

// A name for the case, usable in a parametrised test's name ("ec_weight_default_every_term").
std::string objectiveCaseName(const ObjectiveCase& objective);

// Number of positions after the prematched ones.
unsigned freePositions(const DataHolder& data);

// The move trials: `steps` times two distinct free positions drawn from rng
// go to evaluate, which returns false for a move it passes over; after an
// evaluated move a coin from rng tells whether commit follows. Stops at the
// first failure. REQUIRES: at least two free positions.
void randomSwaps(const DataHolder& data, std::mt19937& rng, unsigned steps,
                 const std::function<bool(unsigned i, unsigned j, unsigned step)>& evaluate,
                 const std::function<void(unsigned step)>& commit);

// Equal up to rounding: relative 1e-9, absolute 1e-12 near 0.
testing::AssertionResult closeTo(double value, double expected);
