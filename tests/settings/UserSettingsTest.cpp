/*
 * Checks how settings are read from text, refused, turned into derived flags and written out
 * again. from_str() converts a whole word or leaves its target alone, and unserialize() does the
 * same for one named key, with a range check. CheckAndApply() then works on the combination: it
 * derives the active flags, refuses what cannot run and sets applied only on success. The last
 * test closes the circle by replaying serialized lines into a second object.
 */
#include "settings/UserSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/StringUtils.h"
#include "support/RecordedLines.h"

TEST(UserSettingsTest, FromStrTakesOnlyWholeNumbers) {
    struct Case {
        const char* text;
        bool converts;
        double value;
    };
    // Several refused words would pass a plain strtod: it skips leading blanks, stops quietly
    // after the 2.5 of "2.5abc" and reads "0x1p-1" as 0.5.
    const Case cases[] = {
        {"1e-6", true, 1e-6}, {"-0.25", true, -0.25}, {"7", true, 7},      {"2.5abc", false, 99},
        {"  7", false, 99},   {"0,5", false, 99},     {"0x1p-1", false, 99}, {"abc", false, 99},
        {"", false, 99},      {" ", false, 99},       {".", false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No accepted case has the value 99, so finding it afterwards proves that a refused text
        // left the variable untouched instead of zeroing it.
        double value = 99;
        testing::internal::CaptureStdout();
        EXPECT_EQ(from_str(c.text, value), c.converts);
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(output, c.converts ? "" : "WARNING: UserSettings failed to convert value '" + std::string(c.text) + "'\n");
    }
    // Other target types follow the same rule: 12.9 is not cut down to 12 for an unsigned, and
    // 0.05x does not give a float its first part.
    unsigned count = 5;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(from_str("12.9", count));
    EXPECT_EQ(count, 5u);
    float ratio = 0;
    EXPECT_FALSE(from_str("0.05x", ratio));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING: UserSettings failed to convert value '12.9'\n"
                                                      "WARNING: UserSettings failed to convert value '0.05x'\n");
    EXPECT_TRUE(from_str("0.05", ratio));
    EXPECT_FLOAT_EQ(ratio, 0.05f);
}

TEST(UserSettingsTest, UnserializeAddressesEveryKeyAndRejectsOthers) {
    UserSettings settings;
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    // All rows act on one object in this order, so the refused "2.5abc" and "1e-400" must leave
    // the 2.5 that the first row stored. Keys are case-sensitive, and an array setting needs its
    // index in the key. 4294967296 is 2 to the power 32 and would wrap to 0 in a 32-bit unsigned,
    // while 1e39 is above the largest float, about 3.4e38.
    const Case cases[] = {
        {"weightGED", "2.5", true},
        {"weightGED", "2.5abc", false},
        {"weightGED", "1e-400", false},
        {"basicHealth", "12.5", true},
        {"varGroup", "1", true},
        {"islands_algoIterations[ALGO_TOLVAR]", "7", true},
        {"islands_algoIterations[ALGO_EVO]", "8", true},
        {"weightged", "1", false},
        {"islands_algoIterations", "1", false},
        {"maxSecs", "5", false},  // command-line values are not configuration keys
        {"maxAgents", "many", false},
        // A number that does not fit its field is refused, not wrapped.
        {"maxAgents", "-1", false},
        {"maxAgents", "1000001", false},
        {"varGroup", "4294967296", false},
        {"basicHealth", "1e39", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testing::internal::CaptureStdout();
        EXPECT_EQ(settings.unserialize(c.key, c.value), c.accepted);
        // The text is dropped here because the wording of the messages is checked once, further
        // down.
        testing::internal::GetCapturedStdout();
    }
    // These values come from the accepted rows only; a refused row that had written something
    // would show here.
    EXPECT_EQ(settings.weightGED, 2.5);
    EXPECT_EQ(settings.basicHealth, 12.5f);
    EXPECT_EQ(settings.varGroup, 1u);
    EXPECT_EQ(settings.islands_algoIterations[ALGO_TOLVAR], 7u);
    EXPECT_EQ(settings.islands_algoIterations[ALGO_EVO], 8u);
    // A value that does not convert leaves the setting as it was.
    EXPECT_EQ(settings.maxAgents, 400u);

    // An unknown key and a number out of range are told apart by their messages, and the second
    // one names the permitted range.
    testing::internal::CaptureStdout();
    settings.unserialize("noSuchKey", "3");
    settings.unserialize("maxAgents", "-1");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "UserSettings::unserialize(): Unknown variable noSuchKey = 3\n"
              "Error: Setting maxAgents: \"-1\" is out of range (0 to 1000000)\n");
}

TEST(UserSettingsTest, CheckAndApplyDerivesFlagsAndPairWeightSum) {
    UserSettings settings;
    EXPECT_FALSE(settings.applied);
    // The pair weights for graphlets, GED and sequence similarity are 1 and the one for node
    // distance is 0, which gives a sum of 3. It is taken before the similarity weight is cleared.
    ASSERT_TRUE(settings.CheckAndApply());
    EXPECT_TRUE(settings.applied);
    // The sequence-similarity weight counts although no file clears it afterwards.
    EXPECT_EQ(settings.pairWeightSum, 3.0);
    // Without a similarity file both similarity weights drop to 0, and their active flags below
    // are false as a result.
    EXPECT_EQ(settings.pairWeightSeqSim, 0.0);
    EXPECT_EQ(settings.weightSeqSim, 0.0);
    EXPECT_TRUE(settings.pairGEDActive);
    EXPECT_TRUE(settings.gedActive);
    EXPECT_FALSE(settings.graphletsActive);
    EXPECT_FALSE(settings.pairsumActive);
    EXPECT_FALSE(settings.nodeDistActive);
    EXPECT_FALSE(settings.seqSimActive);
    EXPECT_FALSE(settings.pairSeqSimActive);

    UserSettings withSeqSim;
    // A file name is enough to keep the similarity weights; nothing has to exist under it, since
    // CheckAndApply() does not need its contents.
    withSeqSim.seqSimFile = "scores.txt";
    withSeqSim.weightSeqSim = 0.5;
    withSeqSim.weightGraphlets = 0.1;
    // NaN compares unequal to 0 and is not below 0 either, so it neither switches the term off nor
    // counts as a negative weight.
    withSeqSim.pairWeightGED = NAN;
    ASSERT_TRUE(withSeqSim.CheckAndApply());
    EXPECT_TRUE(withSeqSim.seqSimActive);
    EXPECT_TRUE(withSeqSim.pairSeqSimActive);
    EXPECT_TRUE(withSeqSim.graphletsActive);
    EXPECT_TRUE(withSeqSim.pairGEDActive);  // NaN is not 0
    EXPECT_EQ(withSeqSim.weightSeqSim, 0.5);
}

TEST(UserSettingsTest, CheckAndApplyMessages) {
    struct Case {
        const char* name;
        unsigned varGroup;
        unsigned maxAgents;
        double greedyPerRound;
        bool passes;
        const char* output;
    };
    // The greedy limit is one whole agent per round: 0.001 * 500 = 0.5 warns but passes, and 0.002
    // * 500 = 1 is silent. A share of 0 means no greedy start was asked for and brings no warning.
    // For maxAgents the boundary lies between 1, refused, and 2, accepted.
    const Case cases[] = {
        {"defaults", 0, 500, 0, true, ""},
        {"variable group 1", 1, 500, 0, true, ""},
        {"variable group 2", 2, 500, 0, false, "Settings: ERROR: varGroup is not 0 or 1\n"},
        {"one agent", 0, 1, 0, false, "Settings: ERROR: maxAgents must be at least 2\n"},
        {"two agents", 0, 2, 0, true, ""},
        {"greedy below one agent", 0, 500, 0.001, true,
         "Settings: WARNING: (evo_greedyInitPerRound * maxAgents) < 1 -- greedy will not be used\n"},
        {"greedy of one agent", 0, 500, 0.002, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserSettings settings;
        settings.varGroup = c.varGroup;
        settings.maxAgents = c.maxAgents;
        settings.evo_greedyInitPerRound = c.greedyPerRound;
        testing::internal::CaptureStdout();
        EXPECT_EQ(settings.CheckAndApply(), c.passes);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        // A warning still counts as success, so applied has to follow the return value and not the
        // presence of output.
        EXPECT_EQ(settings.applied, c.passes);
    }
}

// Settings under which the colony cannot improve anything are refused by
// name; negative edit costs may be meant as bonuses and pass.
TEST(UserSettingsTest, CheckAndApplyRefusesAColonyThatCannotRun) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> values;
        bool seqSimFile;
        const char* output;  // null: passes
    };
    // A similarity weight of 1 without a file is cleared before the terms are counted, so it ends
    // in the same error as having no term at all; with a file it is enough alone. The rows with
    // negative weights leave weightGED at its default, so they get past that check and reach the
    // one for the sign.
    const Case cases[] = {
        {{{"weightGED", "0"}}, false,
         "Settings: ERROR: no score term is active: weightGED, weightPairsum, weightGraphlets, weightNodeDist and "
         "weightSeqSim (with a --seqsim file) are all 0\n"},
        {{{"weightGED", "0"}, {"weightSeqSim", "1"}}, false,
         "Settings: ERROR: no score term is active: weightGED, weightPairsum, weightGraphlets, weightNodeDist and "
         "weightSeqSim (with a --seqsim file) are all 0\n"},
        {{{"weightGED", "0"}, {"weightSeqSim", "1"}}, true, nullptr},
        {{{"weightGED", "0"}, {"weightNodeDist", "0.5"}}, false, nullptr},
        {{{"weightPairsum", "-1"}}, false, "Settings: ERROR: weightPairsum is negative (-1)\n"},
        {{{"pairWeightGED", "-0.5"}}, false, "Settings: ERROR: pairWeightGED is negative (-0.5)\n"},
        {{{"basicHealth", "0"}}, false, "Settings: ERROR: basicHealth must be above 0\n"},
        {{{"basicHealth", "-3"}}, false, "Settings: ERROR: basicHealth must be above 0\n"},
        {{{"edgeAddedGEDScore", "-1"}, {"nodeRemovedGEDScore", "-2"}}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.values[0].first) + "=" + c.values[0].second);
        UserSettings settings;
        if (c.seqSimFile) settings.seqSimFile = "scores.txt";
        // unserialize() accepts a weight of -1, because the sign is judged only in
        // CheckAndApply(). The values go in through their keys, so a misspelt key stops the test
        // here.
        for (const auto& value : c.values) ASSERT_TRUE(settings.unserialize(value.first, value.second));
        testing::internal::CaptureStdout();
        EXPECT_EQ(settings.CheckAndApply(), c.output == nullptr);
        // A null output stands for a passing case and has to become an empty string before it can
        // be compared.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output ? c.output : "");
        EXPECT_EQ(settings.applied, c.output == nullptr);
    }
}

namespace {

// A settings line without its "V " is the key and the value, as the state file replays it.
struct SettingsLines : Serializable {
    // Only a reference is held, so the settings object has to outlive this adapter.
    UserSettings& settings;
    explicit SettingsLines(UserSettings& target) : settings(target) {}
    void serialize(StateLines& lines) override { settings.serialize(lines); }
    // For "V weightGED 1.23457" cmd is "V" and arg the rest, which is split into key and value.
    // Another command, a missing value or a refused key makes the replay fail.
    bool unserialize(const std::string& cmd, const std::string& arg) override {
        std::string key, value;
        return cmd == "V" && splitString(arg, key, value) && settings.unserialize(key, value);
    }
};

}  // namespace

TEST(UserSettingsTest, SerializesEveryKeyInOrderAndReadsItBack) {
    UserSettings first;
    // Nine significant digits are more than the six that are written, so the saved text holds
    // 1.23457 and the rounding becomes visible.
    first.weightGED = 1.23456789;
    // This call leaves the weight set above as it is. The iteration count is set after it, so the
    // run defaults cannot replace the 7, and maxAgents is written as 500 instead of the 400 of a
    // fresh object.
    first.ApplyRunDefaults();
    first.islands_algoIterations[ALGO_EVO] = 7;
    testsupport::RecordedLines written;
    first.serialize(written);
    // Everything has to land in head; the comparison below would miss lines written to the tail.
    EXPECT_EQ(written.tail, "");
    const std::string saved = written.head;
    EXPECT_EQ(saved,
              "V weightPairsum 0\n"
              "V weightGraphlets 0\n"
              "V weightGED 1.23457\n"
              "V weightNodeDist 0\n"
              "V weightSeqSim 0\n"
              "V pairWeightGraphlets 1\n"
              "V pairWeightGED 1\n"
              "V pairWeightNodeDist 0\n"
              "V pairWeightSeqSim 1\n"
              "V pairNullValue 1\n"
              "V thresholdBLAST 1e-06\n"
              "V forceUndirectedEdges 0\n"
              "V matchSameNames 1\n"
              "V edgeAddedGEDScore 1\n"
              "V edgeRemovedGEDScore 1\n"
              "V edgeSubstitutedGEDScore 0\n"
              "V edgeFlippedGEDScore 0.8\n"
              "V edgeDirectedToUndirectedGEDScore 0.2\n"
              "V edgeUndirectedToDirectedGEDScore 0.2\n"
              "V nodeAddedGEDScore 0\n"
              "V nodeRemovedGEDScore 0\n"
              "V basicHealth 50\n"
              "V maxHealthDrop 100\n"
              "V varGroup 0\n"
              "V maxAgents 500\n"
              "V evo_greedyInitScoreLimit 0.4\n"
              "V evo_greedyInitPerRound 0\n"
              "V evo_greedyInitOnInit 0\n"
              "V islands_coarseThreadGranularity 0\n"
              "V islands_algoIterations[ALGO_TOLVAR] 1000\n"
              "V islands_algoIterations[ALGO_EVO] 7\n"
              "V islands_zoneGranularity 0.05\n"
              "V islands_minZoneIterations 200\n"
              "V islands_startZoneIslands 40\n"
              "V islands_zoneCheckInterval 30\n"
              "V islands_maxIslandsPerZone 40\n");

    // A resumed run reads the rounded values back and saves them unchanged.
    UserSettings resumed;
    // The second object starts from plain defaults, so each value that differs from them can only
    // come from the replayed lines.
    SettingsLines reader(resumed);
    ASSERT_TRUE(testsupport::replayLines(reader, saved));
    testsupport::RecordedLines rewritten;
    resumed.serialize(rewritten);
    // Precision is lost once, at the first save: 1.23457 is read back and printed with the same
    // six digits, so saving again changes nothing.
    EXPECT_EQ(resumed.weightGED, 1.23457);
    EXPECT_EQ(rewritten.head, saved);
}
