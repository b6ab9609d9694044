/*
 * Feeds small similarity files to tolvar::readSimilarities and compares the pairs, the messages
 * and the success flag with what is expected. The reader resolves names against two networks that
 * SetUp has loaded and numbered, and returns pairs of ids, which describe turns back into names.
 * The large table covers three-column lists and tabular search output, good and bad; a separate
 * test covers the limit on messages. The last test needs no networks, as it only extracts
 * accessions from identifiers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "input/SearchIdentifier.h"
#include "input/SimilarityFile.h"
#include "InputFixture.h"

namespace {

using Lines = std::vector<std::string>;

// Group 0 {A, B, C, S}, group 1 {X, Y, Z, S}: S names a protein of each.
class SimilarityFileTest : public InputFixture {
protected:
    // Prepare has to run before a test reads similarities: the returned pairs hold node ids, and
    // describe looks them up in nodesById. Its output is captured to keep it out of the test log.
    void SetUp() override {
        loadSif(proteins, "g0.sif", 0, "A u B\nB u C\nC u S\n");
        loadSif(proteins, "g1.sif", 1, "X u Y\nY u Z\nZ u S\n");
        testing::internal::CaptureStdout();
        ASSERT_TRUE(proteins.Prepare());
        testing::internal::GetCapturedStdout();
    }

    // "name0 name1 similarity" per pair, sorted.
    Lines describe(const std::vector<tolvar::SimilarityPair>& pairs) const {
        // Ids start at 1 and nodesById is indexed from 0, hence the subtraction. ids[0] belongs to
        // group 0 whichever column named it, so "X A 0.8" read with group 1 first is described as
        // "A X 0.8". Sorting makes the result independent of the order in which the reader returns
        // pairs.
        Lines described;
        for (const tolvar::SimilarityPair& pair : pairs) {
            char similarity[32];
            snprintf(similarity, sizeof similarity, "%g", pair.similarity);
            described.push_back(proteins.nodesById[0][pair.ids[0] - 1]->proto->name + " " +
                                proteins.nodesById[1][pair.ids[1] - 1]->proto->name + " " + similarity);
        }
        std::sort(described.begin(), described.end());
        return described;
    }
};

const char* const kTabularHead = "# BLASTP 2.12.0+\n# Fields: query acc., subject acc., % identity\n";

// One tabular hit: query, subject, e-value and bit score among the other columns.
std::string hit(const std::string& query, const std::string& subject, const char* evalue, const char* bitScore) {
    // Twelve tab-separated columns, the number that the reader's message about misshapen lines
    // asks for. The e-value is the eleventh and the bit score the last; the fixed values between
    // them play no part in the expected results.
    return query + "\t" + subject + "\t50.0\t100\t50\t0\t1\t100\t1\t100\t" + evalue + "\t" + bitScore + "\n";
}

TEST_F(SimilarityFileTest, WhatEachFormGivesAndSays) {
    struct Case {
        const char* name;
        std::string text;
        // The network whose proteins the first column names.
        unsigned group;
        // Whether the objective depends on this file: an empty file is then a failure instead of a
        // file that adds nothing.
        bool needed;
        // The expected success flag, separate from the pairs because an empty file can be read
        // successfully and give none.
        bool read;
        Lines pairs;
        std::string said;  // standard error, each line after "ReadSEQSIMMatrix: sim.txt"
    };
    const Case cases[] = {
        {"three columns within 0-1", "A X 0.8\nB\tY\t0.25\n", 0, false, true, {"A X 0.8", "B Y 0.25"}, ""},
        {"first column of group 1", "X A 0.8\n", 1, false, true, {"A X 0.8"}, ""},
        {"repeated pairs and negatives", "A X 0.2\nA X 0.7\nA X 0.5\nB Y -0.3\n", 0, false, true,
         {"A X 0.7", "B Y 0"},
         ": 2 lines name a pair listed before: the larger similarity kept\n"
         ": 1 negative similarities read as 0\n"},
        {"bit scores in three columns", "A X 200\nB Y 50\nC Z -1\n", 0, false, true, {"A X 1", "B Y 0.25", "C Z 0"},
         ": 1 negative similarities read as 0\n"
         ": values above 1 (scores?): all 3 similarities divided by the largest, 200\n"},
        {"unknown protein in either column", "A X 0.5\nQ X 0.5\nA W 0.5\n", 0, false, true, {"A X 0.5"},
         ":2: unknown first protein 'Q', skipped\n"
         ":3: unknown second protein 'W', skipped\n"
         ": 2 of 3 lines skipped: they name proteins no network has: proteins without interactions in the "
         "networks?\n"},
        {"swapped columns", "X A 0.5\nY B 0.5\nC Z 0.1\n", 0, false, true, {"C Z 0.1"},
         ":1: unknown first protein 'X' and second protein 'A', skipped\n"
         ":2: unknown first protein 'Y' and second protein 'B', skipped\n"
         ": 2 of 3 lines skipped: they name proteins no network has: columns swapped? 2 of them name the networks' "
         "proteins the other way round\n"},
        {"another species", "A X 0.5\nFOO1 BAR1 0.5\n", 0, false, true, {"A X 0.5"},
         ":2: unknown first protein 'FOO1' and second protein 'BAR1', skipped\n"
         ": 1 of 2 lines skipped: they name proteins no network has: another species' names, or identifiers other "
         "than the networks'?\n"},
        {"no known pair", "FOO1 X 0.5\n", 0, false, false, {},
         ":1: unknown first protein 'FOO1', skipped\n"
         ": 1 of 1 lines skipped: they name proteins no network has: proteins without interactions in the networks?\n"
         ": almost no line names a protein of the networks: are both named by the same identifiers? (a BioGRID file "
         "read with --net names proteins by Entrez Gene id; --biogrid-id swissprot names them by UniProt accession)\n"
         ": no line names a protein of each network: not a similarity file of these networks\n"},
        {"empty, other similarity sources", "\n# nothing\n", 0, false, true, {},
         ": no protein pairs in the file: it adds no similarity\n"},
        {"empty, the only similarity source", "", 0, true, false, {},
         ": no protein pairs in the file, and the objective's similarity share needs them\n"},
        {"tabular with comments, both directions, accessions", std::string(kTabularHead) +
             hit("sp|A|A_YEAST", "sp|X|X_HUMAN", "1e-30", "120.5") + hit("sp|A|A_YEAST", "sp|X|X_HUMAN", "1e-5", "60") +
             hit("sp|X|X_HUMAN", "sp|A|A_YEAST", "0.0", "125") + hit("B", "Y", "0.01", "400") +
             hit("B", "Z", "1e-4", "25") + hit("A", "B", "1e-50", "400") + hit("Q", "Y", "1e-4", "40"),
         0, false, true, {"A X 1", "B Z 0.2"},
         ":9: 'Q' is in neither network, skipped\n"
         ": 1 of 7 lines skipped: they name proteins no network has: proteins without interactions in the networks?\n"
         ": 1 hits skipped: e-value above 0.001 (--max-evalue)\n"
         ": 1 hits skipped: both proteins in one network\n"
         ": tabular search output: 7 hits, 2 protein pairs, each with its best bit score\n"
         ": values above 1 (scores?): all 2 similarities divided by the largest, 125\n"},
        {"tabular, a name of both networks", hit("S", "X", "1e-9", "50") + hit("Y", "S", "1e-9", "100") +
             hit("S", "A", "1e-9", "80") + hit("S", "S", "1e-9", "90"),
         0, false, true, {"S X 0.5", "S Y 1"},
         ": 2 hits skipped: both proteins in one network\n"
         ": tabular search output: 4 hits, 2 protein pairs, each with its best bit score\n"
         ": values above 1 (scores?): all 2 similarities divided by the largest, 100\n"},
        {"tabular, a line of another shape", hit("A", "X", "1e-9", "0.5") + "B Y 0.5\n", 0, false, true, {"A X 0.5"},
         ":2: expected the 12 columns of a tabular search output, skipped\n"
         ": 1 of 2 lines skipped: not a list of protein pairs with similarities?\n"
         ": tabular search output: 2 hits, 1 protein pairs, each with its best bit score\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile("sim.txt", c.text);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // The first option is the largest e-value accepted for tabular hits; the three-column form
        // has no e-values.
        const tolvar::SimilarityRead file = tolvar::readSimilarities("sim.txt", c.group, proteins, {1e-3, c.needed});
        std::string said = testing::internal::GetCapturedStderr();
        const std::string output = testing::internal::GetCapturedStdout();
        // Cuts the common prefix out of each message so that the table lists only what differs;
        // "ReadSEQSIMMatrix: sim.txt:2: unknown" becomes ":2: unknown". The position is not
        // advanced after erasing, because the following text has moved up to it.
        for (size_t at = 0; (at = said.find("ReadSEQSIMMatrix: sim.txt", at)) != std::string::npos;)
            said.erase(at, strlen("ReadSEQSIMMatrix: sim.txt"));
        EXPECT_EQ(file.read, c.read);
        EXPECT_EQ(describe(file.pairs), c.pairs);
        EXPECT_EQ(said, c.said);
        // The closing line goes to standard output, unlike the messages compared above, and must
        // agree with the returned flag.
        EXPECT_NE(output.find(c.read ? "ReadSEQSIMMatrix: ... Done!" : "ReadSEQSIMMatrix: There were errors."),
                  std::string::npos);
    }
}

TEST_F(SimilarityFileTest, OnlyTheFirstTenUnknownLinesAreShown) {
    // One line with known proteins is needed for success: a file in which no line names a protein
    // of each network is refused.
    std::string text = "A X 0.5\n";
    for (int i = 0; i < 12; ++i) text += "A NOPE" + std::to_string(i) + " 0.5\n";
    testsupport::writeFile("sim.txt", text);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const tolvar::SimilarityRead file = tolvar::readSimilarities("sim.txt", 0, proteins, {1e-3, false});
    const std::string said = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(file.read);
    EXPECT_EQ(file.counts.unknown, 12u);
    EXPECT_NE(said.find("sim.txt:11: unknown second protein 'NOPE9'"), std::string::npos);
    EXPECT_EQ(said.find("NOPE10"), std::string::npos);
    EXPECT_NE(said.find("sim.txt: 12 of 13 lines skipped: they name proteins no network has"), std::string::npos);
}

TEST(SearchAccessionTest, IdentifiersAsSearchToolsPrintThem) {
    // After a database tag the accession is the next field, and a later ref field wins over the
    // number behind gi. An identifier that starts with the accession keeps its first field, one
    // without bars is taken whole, and an empty field after the tag leaves the tag itself.
    const std::pair<const char*, const char*> cases[] = {
        {"sp|P12345|X_HUMAN", "P12345"}, {"tr|Q9XYZ1|Y_MOUSE", "Q9XYZ1"}, {"ref|NP_000001.1|", "NP_000001.1"},
        {"gi|4507|ref|NP_000001.1|", "NP_000001.1"}, {"P12345|sp|human", "P12345"}, {"YAL001C", "YAL001C"},
        {"sp||X", "sp"},
    };
    for (const auto& [identifier, accession] : cases) EXPECT_EQ(tolvar::searchAccession(identifier), accession) << identifier;
}

}  // namespace
