#pragma once
// The search parameters: the configuration keys a state file saves as V
// lines, the objective, and what CheckAndApply derives from them (the run's
// own options are RunOptions). Written on the main thread until CheckAndApply
// has run; read-only for everyone, jobs included, afterwards.
#include <cstdint>
#include <string>

#include "settings/AlgoID.h"
#include "base/StateLines.h"
#include "netformats/NetReadOptions.h"
#include "settings/ObjectiveID.h"


// Reads one value as a formatted stream extraction does: leading white space
// skipped, the longest numeric prefix taken, the rest ignored ("2.5abc" is
// 2.5). Returns false, printing a warning and leaving out unchanged, when no
// number can be read or the number does not fit T (a negative one included).
// Defined for float, double and unsigned int.
template <typename T>
bool from_str(const std::string& text, T& out);

class UserSettings : public Serializable {
public:
    // The largest population a run accepts; beyond it the tables cannot be
    // served on any machine we run on.
    static const uint32_t kMinAgents = 2;
    static const uint32_t kMaxAgents = 1000000;

    UserSettings();

    // The values a run starts from, before the command line: basicHealth 50
    // and maxAgents 500 in place of the constructor's 100 and 400, which the
    // built-in help still quotes.
    void ApplyRunDefaults();

    // Checks the configuration and derives the flags and pairWeightSum.
    // Returns false, with its message printed and applied left false, when a
    // value is unusable.
    bool CheckAndApply();

    // Sets one configuration value from its key and text. Returns false,
    // with a message, for an unknown key or a value that is not a number.
    bool unserialize(const std::string& key, const std::string& value) override;
    // Whether the key is one of the configuration values.
    bool knowsKey(const std::string& key) const;
    // Queues the 36 configuration values as "V key value" head lines.
    void serialize(StateLines& lines) override;

    // Derived by CheckAndApply.
    bool pairGEDActive = false;
    bool pairSeqSimActive = false;
    bool gedActive = false;
    bool graphletsActive = false;
    bool pairsumActive = false;
    bool nodeDistActive = false;
    bool seqSimActive = false;
    double pairWeightSum = 0;

    // Configuration values, addressed by key and saved in the state file.
    double weightGraphlets;
    double weightPairsum;
    double weightGED;
    double weightSeqSim;
    double weightNodeDist;
    double thresholdBLAST;
    double pairWeightGraphlets;
    double pairWeightGED;
    double pairWeightNodeDist;
    double pairWeightSeqSim;
    double pairNullValue;
    float basicHealth;
    float maxHealthDrop;
    unsigned varGroup;
    unsigned forceUndirectedEdges;
    unsigned matchSameNames;
    double edgeAddedGEDScore;
    double edgeRemovedGEDScore;
    double edgeSubstitutedGEDScore;
    double edgeFlippedGEDScore;
    double edgeDirectedToUndirectedGEDScore;
    double edgeUndirectedToDirectedGEDScore;
    double nodeAddedGEDScore;
    double nodeRemovedGEDScore;
    unsigned maxAgents;
    unsigned evo_greedyInitOnInit;
    double evo_greedyInitScoreLimit;
    double evo_greedyInitPerRound;
    unsigned islands_coarseThreadGranularity;
    unsigned islands_algoIterations[ALGO_EVO + 1];  // indexed by AlgoID
    float islands_zoneGranularity;
    unsigned islands_minZoneIterations;
    unsigned islands_startZoneIslands;
    unsigned islands_zoneCheckInterval;
    unsigned islands_maxIslandsPerZone;

    // The input of --seqsim, read during precalculation.
    std::string seqSimFile;
    unsigned seqSimGroup = 0;
    // --max-evalue: search hits of a tabular similarity file above it are
    // left out. The default is DIAMOND's own, so that BLAST+ output (which
    // reports up to 10) reads as DIAMOND's would.
    static constexpr double kDefaultMaxEvalue = 1e-3;
    double seqSimMaxEvalue = kDefaultMaxEvalue;
    // How --net reads database files given after it on the command line; a
    // state file keeps each file's own with its line.
    NetReadOptions netRead;

    // --objective and --seq-weight, or a resumed state's OBJECTIVE line; a
    // value given on the command line wins over the file's.
    ObjectiveID objective = OBJECTIVE_GED;
    double seqWeight = 0.0;
    bool objectiveGiven = false;
    bool seqWeightGiven = false;
    // A resumed state was searched under another objective or weight.
    bool objectiveChanged = false;
    // The similarity's share of ec and s3 when a similarity file is given
    // and --seq-weight is not (tuned on the shared real pairs).
    static constexpr double kDefaultSeqWeight = 0.85;
    // Derived by CheckAndApply: the similarity's share of the objective.
    double objectiveSeqWeight = 0.0;
    // Whether --objective or --seq-weight was given (or resumed): the
    // report, the log and the progress line show the objective then.
    bool objectiveShown() const { return objectiveGiven || seqWeightGiven; }

    bool applied = false;

private:
    // False, after naming the key, when a weight is negative or no term of
    // the final score is active.
    bool _WeightsUsable() const;
    // Derives objectiveSeqWeight; false, after a message, for a weight out
    // of 0..1 or one given without a similarity file.
    bool _ObjectiveUsable();
};
