#pragma once
// The cost a run minimises. With the ged objective and no similarity share
// it is the final score of the configuration keys, untouched. Otherwise it is
// (1 - W) x the topological cost + W x (1 - the similarities of the aligned
// pairs summed / the proteins of G1), the topological cost being that final
// score (ged), 1 - EC (ec) or 1 - S3 (s3). EC and S3 are taken as the
// measures take them: kept links as base/KeptLink.h defines them, G1 as
// input/G1Group.h chooses it.
#include <cstdint>

#include "objectives/G1Pairing.h"
#include "objectives/InducedLinks.h"
#include "settings/ObjectiveID.h"

class DataHolder;

// The figures of a mapping that the costs read.
struct ObjectiveCounts {
    uint32_t conservedLinks = 0;  // links of G1 whose partners are linked in G2
    uint32_t inducedLinks = 0;    // links of G2 between partnered proteins (s3 only)
    double similaritySum = 0.0;   // of the aligned pairs (only with W > 0)
};

class Objective {
public:
    Objective() = default;
    // REQUIRES: the settings applied and the tables precalculated.
    explicit Objective(const DataHolder& holder);

    ObjectiveID id() const { return _id; }
    // False when the cost is the final score itself.
    bool replacesFinalScore() const { return _id != OBJECTIVE_GED || _seqWeight > 0.0; }
    bool readsFinalScore() const { return _id == OBJECTIVE_GED; }
    bool readsSimilarity() const { return _seqWeight > 0.0; }
    bool countsInducedLinks() const { return _id == OBJECTIVE_S3; }
    bool keepsG1Paired() const { return _id != OBJECTIVE_GED; }
    const G1Pairing& pairing() const { return _pairing; }
    const InducedLinks& induced() const { return _induced; }

    // The cost, 0 best. `finalScore` is read only by the ged objective.
    double cost(double finalScore, const ObjectiveCounts& counts) const;
    // EC (ec) or S3 (s3) of the counts; 0 for ged.
    double topologyValue(const ObjectiveCounts& counts) const;

    // True when a similarity file was read into the tables.
    bool knowsSimilarity() const;
    // The similarity of a pair; 0 for pairs the file does not list, empty
    // sides and runs without a similarity file.
    double similarity(uint32_t varId, uint32_t refId) const;
    double similaritySum(const NodeMapping& mapping) const;
    // Over the positions that pair two proteins; 0 without any.
    double meanAlignedSimilarity(const NodeMapping& mapping) const;

private:
    const DataHolder* _holder = nullptr;
    ObjectiveID _id = OBJECTIVE_GED;
    double _seqWeight = 0.0;
    double _nullValue = 1.0;
    uint32_t _g1Links = 0;
    uint32_t _g1Proteins = 0;
    G1Pairing _pairing;
    InducedLinks _induced;
};
