/*
 * Holds the defaults of the settings, reads and writes them as text by key, and checks them before
 * use. One table ties a key to its type and to the address of its member, and lookup, parsing and
 * saving all walk that table, so a new key needs only a new row and a higher count. Parsing checks
 * a value by itself; rules that involve several settings, and the flags derived from them, wait
 * for CheckAndApply, which must therefore run after the last change to a setting.
 */
#include "settings/UserSettings.h"

#include <array>
#include <utility>
#include <cstdio>
#include <limits>
#include <sstream>

#include "base/CheckedNumber.h"
#include "base/NumberWord.h"

namespace {

enum class FieldType { Double, Float, Unsigned };

// The type must match the member behind the pointer, because the value is read and written through
// a cast: a float marked Double would have eight bytes written over its four.
struct ConfigField {
    const char* key;
    FieldType type;
    void* value;
    uint32_t largest = 0;  // of an unsigned value; 0 means the whole 32-bit range
};

// Must equal the number of rows below. More rows do not compile, while fewer leave entries with a
// null key that the lookups would compare with a string.
const size_t kConfigFieldCount = 36;

// The configuration keys in the order the state file lists them.
std::array<ConfigField, kConfigFieldCount> configFields(UserSettings& s) {
    // The pointers lead into the given settings, so the table may not outlive them. Only maxAgents
    // sets a largest value of its own.
    return {{
        {"weightPairsum", FieldType::Double, &s.weightPairsum},
        {"weightGraphlets", FieldType::Double, &s.weightGraphlets},
        {"weightGED", FieldType::Double, &s.weightGED},
        {"weightNodeDist", FieldType::Double, &s.weightNodeDist},
        {"weightSeqSim", FieldType::Double, &s.weightSeqSim},
        {"pairWeightGraphlets", FieldType::Double, &s.pairWeightGraphlets},
        {"pairWeightGED", FieldType::Double, &s.pairWeightGED},
        {"pairWeightNodeDist", FieldType::Double, &s.pairWeightNodeDist},
        {"pairWeightSeqSim", FieldType::Double, &s.pairWeightSeqSim},
        {"pairNullValue", FieldType::Double, &s.pairNullValue},
        {"thresholdBLAST", FieldType::Double, &s.thresholdBLAST},
        {"forceUndirectedEdges", FieldType::Unsigned, &s.forceUndirectedEdges},
        {"matchSameNames", FieldType::Unsigned, &s.matchSameNames},
        {"edgeAddedGEDScore", FieldType::Double, &s.edgeAddedGEDScore},
        {"edgeRemovedGEDScore", FieldType::Double, &s.edgeRemovedGEDScore},
        {"edgeSubstitutedGEDScore", FieldType::Double, &s.edgeSubstitutedGEDScore},
        {"edgeFlippedGEDScore", FieldType::Double, &s.edgeFlippedGEDScore},
        {"edgeDirectedToUndirectedGEDScore", FieldType::Double, &s.edgeDirectedToUndirectedGEDScore},
        {"edgeUndirectedToDirectedGEDScore", FieldType::Double, &s.edgeUndirectedToDirectedGEDScore},
        {"nodeAddedGEDScore", FieldType::Double, &s.nodeAddedGEDScore},
        {"nodeRemovedGEDScore", FieldType::Double, &s.nodeRemovedGEDScore},
        {"basicHealth", FieldType::Float, &s.basicHealth},
        {"maxHealthDrop", FieldType::Float, &s.maxHealthDrop},
        {"varGroup", FieldType::Unsigned, &s.varGroup},
        {"maxAgents", FieldType::Unsigned, &s.maxAgents, UserSettings::kMaxAgents},
        {"evo_greedyInitScoreLimit", FieldType::Double, &s.evo_greedyInitScoreLimit},
        {"evo_greedyInitPerRound", FieldType::Double, &s.evo_greedyInitPerRound},
        {"evo_greedyInitOnInit", FieldType::Unsigned, &s.evo_greedyInitOnInit},
        {"islands_coarseThreadGranularity", FieldType::Unsigned, &s.islands_coarseThreadGranularity},
        {"islands_algoIterations[ALGO_TOLVAR]", FieldType::Unsigned, &s.islands_algoIterations[ALGO_TOLVAR]},
        {"islands_algoIterations[ALGO_EVO]", FieldType::Unsigned, &s.islands_algoIterations[ALGO_EVO]},
        {"islands_zoneGranularity", FieldType::Float, &s.islands_zoneGranularity},
        {"islands_minZoneIterations", FieldType::Unsigned, &s.islands_minZoneIterations},
        {"islands_startZoneIslands", FieldType::Unsigned, &s.islands_startZoneIslands},
        {"islands_zoneCheckInterval", FieldType::Unsigned, &s.islands_zoneCheckInterval},
        {"islands_maxIslandsPerZone", FieldType::Unsigned, &s.islands_maxIslandsPerZone},
    }};
}

std::string formatValue(const ConfigField& field) {
    std::ostringstream text;
    switch (field.type) {
        case FieldType::Double: text << *static_cast<double*>(field.value); break;
        case FieldType::Float: text << double(*static_cast<float*>(field.value)); break;
        case FieldType::Unsigned: text << *static_cast<unsigned*>(field.value); break;
    }
    return text.str();
}

template <typename T>
bool convertValue(const std::string& text, const char* name, T min, T max, T& out) {
    // Text that is no number keeps the settings' own warning instead of the general one.
    T probe = 0;
    // The probe serves only to classify the text. The setting itself is written by checkedNumber,
    // so a refused value leaves the old one in place.
    if (readNumberWord(text, probe) == NumberWord::kNotANumber) {
        printf("WARNING: UserSettings failed to convert value '%s'\n", text.c_str());
        return false;
    }
    return checkedNumber(text.c_str(), name, min, max, out) == NumberCheck::kFits;
}

template <typename T>
bool convertValue(const std::string& text, const char* name, T& out) {
    // lowest() is needed for real types, where min() is the smallest positive value and would shut
    // out 0 and negative numbers.
    return convertValue(text, name, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), out);
}

bool parseValue(const ConfigField& field, const std::string& text) {
    // Messages about the range then name the key, as in Setting maxAgents.
    std::string name = std::string("Setting ") + field.key;
    switch (field.type) {
        case FieldType::Double: return convertValue(text, name.c_str(), *static_cast<double*>(field.value));
        case FieldType::Float: return convertValue(text, name.c_str(), *static_cast<float*>(field.value));
        case FieldType::Unsigned: {
            // A largest value of 0 stands for no limit of its own, so varGroup accepts 7 here and
            // is refused only later, by CheckAndApply.
            uint32_t largest = field.largest ? field.largest : std::numeric_limits<uint32_t>::max();
            return convertValue<uint32_t>(text, name.c_str(), 0, largest, *static_cast<unsigned*>(field.value));
        }
    }
    return false;
}

}  // namespace

template <typename T>
bool from_str(const std::string& text, T& out) {
    return convertValue(text, "UserSettings", out);
}

// The template's body is visible only in this source file, so other sources can link to from_str
// for just these three types.
template bool from_str<float>(const std::string&, float&);
template bool from_str<double>(const std::string&, double&);
template bool from_str<unsigned int>(const std::string&, unsigned int&);

// The initial values are constants that do not depend on one another, so the order of the members
// does not matter. On their own they pass the check for an active score term, since weightGED is
// 1. The two iteration counts belong to ALGO_TOLVAR and ALGO_EVO, in that order.
UserSettings::UserSettings()
    : weightGraphlets(0),
      weightPairsum(0),
      weightGED(1.0),
      weightSeqSim(0),
      weightNodeDist(0),
      thresholdBLAST(1e-6),
      pairWeightGraphlets(1.0),
      pairWeightGED(1.0),
      pairWeightNodeDist(0),
      pairWeightSeqSim(1.0),
      pairNullValue(1.0),
      basicHealth(100.0f),
      maxHealthDrop(100.0f),
      varGroup(0),
      forceUndirectedEdges(0),
      matchSameNames(1),
      edgeAddedGEDScore(1.0),
      edgeRemovedGEDScore(1.0),
      edgeSubstitutedGEDScore(0),
      edgeFlippedGEDScore(0.8),
      edgeDirectedToUndirectedGEDScore(0.2),
      edgeUndirectedToDirectedGEDScore(0.2),
      nodeAddedGEDScore(0),
      nodeRemovedGEDScore(0),
      maxAgents(400),
      evo_greedyInitOnInit(0),
      evo_greedyInitScoreLimit(0.4),
      evo_greedyInitPerRound(0),
      islands_coarseThreadGranularity(0),
      islands_algoIterations{1000, 100},
      islands_zoneGranularity(0.05f),
      islands_minZoneIterations(200),
      islands_startZoneIslands(40),
      islands_zoneCheckInterval(30),
      islands_maxIslandsPerZone(40) {}

// Overwrites both values without looking at them, so a configuration read before this call would
// lose its own basicHealth and maxAgents.
void UserSettings::ApplyRunDefaults() {
    basicHealth = 50.0f;
    maxAgents = 500;
}

// Stops at the first error with a message and returns false before applied is set. Flags derived
// up to that point may already have changed, so they count only after a true result.
bool UserSettings::CheckAndApply() {
    // Only a warning, and the run goes on: 500 agents at 0.001 per round give 0.5, less than one
    // agent.
    if (evo_greedyInitPerRound > 0 && maxAgents * evo_greedyInitPerRound < 1.0)
        puts("Settings: WARNING: (evo_greedyInitPerRound * maxAgents) < 1 -- greedy will not be used");
    if (varGroup > 1) {
        puts("Settings: ERROR: varGroup is not 0 or 1");
        return false;
    }
    // Below two agents the colony employs none and its pool stays empty.
    if (maxAgents < kMinAgents) {
        puts("Settings: ERROR: maxAgents must be at least 2");
        return false;
    }
    // Runs before the similarity weights may be cleared, so a negative one is refused even when no
    // similarity file is named.
    if (!_WeightsUsable()) return false;
    // New agents start with this health; at 0 they are retired at once.
    if (!(basicHealth > 0)) {
        // The negated comparison also catches NaN, which a test for 0 or less would let through.
        puts("Settings: ERROR: basicHealth must be above 0");
        return false;
    }
    // Negative weights have been refused above, so nonzero means positive here.
    pairGEDActive = pairWeightGED != 0;
    // Summed before the sequence-similarity weights may be cleared below.
    pairWeightSum = ((pairWeightGED + pairWeightGraphlets) + pairWeightNodeDist) + pairWeightSeqSim;
    gedActive = weightGED > 0;
    pairsumActive = weightPairsum > 0;
    graphletsActive = weightGraphlets > 0;
    nodeDistActive = weightNodeDist > 0;
    if (!seqSimFile.empty()) {
        seqSimActive = weightSeqSim > 0;
        pairSeqSimActive = pairWeightSeqSim > 0;
    } else {
        // The weights themselves are overwritten, not just switched off. If a file is named later,
        // they have to be set again before the next call, and a save made now writes them as 0.
        weightSeqSim = 0;
        pairWeightSeqSim = 0;
        seqSimActive = false;
        pairSeqSimActive = false;
    }
    if (!_ObjectiveUsable()) return false;
    applied = true;
    return true;
}

// An explicit weight applies to any objective, GED included, but needs a similarity file. Without
// one given, EC and S3 take kDefaultSeqWeight when a file is named, and the remaining cases keep
// 0.
bool UserSettings::_ObjectiveUsable() {
    // Reset first, so that a repeated call does not keep the weight of an earlier objective.
    objectiveSeqWeight = 0.0;
    if (seqWeightGiven) {
        // Both ends are allowed, and the negated form refuses NaN as well.
        if (!(seqWeight >= 0.0 && seqWeight <= 1.0)) {
            printf("Settings: ERROR: --seq-weight must lie between 0 and 1 (%g)\n", seqWeight);
            return false;
        }
        if (seqSimFile.empty()) {
            puts("Settings: ERROR: --seq-weight needs a similarity file (--seqsim)");
            return false;
        }
        objectiveSeqWeight = seqWeight;
    } else if (objective != OBJECTIVE_GED && !seqSimFile.empty()) {
        objectiveSeqWeight = kDefaultSeqWeight;
    }
    return true;
}

bool UserSettings::_WeightsUsable() const {
    // Scores are costs: a negative weight makes a term a reward the colony
    // chases instead of an alignment. Negative edit costs stay allowed.
    const std::pair<const char*, double> weights[] = {
        {"weightPairsum", weightPairsum},       {"weightGraphlets", weightGraphlets},
        {"weightGED", weightGED},               {"weightNodeDist", weightNodeDist},
        {"weightSeqSim", weightSeqSim},         {"pairWeightGraphlets", pairWeightGraphlets},
        {"pairWeightGED", pairWeightGED},       {"pairWeightNodeDist", pairWeightNodeDist},
        {"pairWeightSeqSim", pairWeightSeqSim},
    };
    // Only the first negative weight in the list is reported.
    for (const auto& weight : weights) {
        if (weight.second < 0) {
            printf("Settings: ERROR: %s is negative (%g)\n", weight.first, weight.second);
            return false;
        }
    }
    // With every term off each mapping scores 0 and nothing can be improved.
    bool seqSimCounts = !seqSimFile.empty() && weightSeqSim > 0;
    // Similarity counts only together with its file: weightSeqSim at 1 with the other four weights
    // at 0 is refused when no file is named. The pair weights do not help here, as they are not
    // among the terms tested.
    if (!(weightGED > 0 || weightPairsum > 0 || weightGraphlets > 0 || weightNodeDist > 0 || seqSimCounts)) {
        puts("Settings: ERROR: no score term is active: weightGED, weightPairsum, weightGraphlets, weightNodeDist "
             "and weightSeqSim (with a --seqsim file) are all 0");
        return false;
    }
    return true;
}

// Lets a caller test a key without the message that unserialize prints for an unknown one.
bool UserSettings::knowsKey(const std::string& key) const {
    // Only the keys are read.
    for (const ConfigField& field : configFields(const_cast<UserSettings&>(*this)))
        if (key == field.key) return true;
    return false;
}

// False means an unknown key or a refused value. Derived values such as gedActive and
// pairWeightSum are not refreshed here; they keep their old state until CheckAndApply runs.
bool UserSettings::unserialize(const std::string& key, const std::string& value) {
    for (const ConfigField& field : configFields(*this))
        if (key == field.key) return parseValue(field, value);
    printf("UserSettings::unserialize(): Unknown variable %s = %s\n", key.c_str(), value.c_str());
    return false;
}

// Writes one line per key in table order, the key and its value parted by a space, such as
// maxAgents 500. Derived flags are left out, so settings read back need CheckAndApply again.
void UserSettings::serialize(StateLines& lines) {
    for (const ConfigField& field : configFields(*this))
        lines.AddCmd("V", std::string(field.key) + " " + formatValue(field), true);
}
