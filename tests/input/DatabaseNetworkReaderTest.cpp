/*
 * Tests reading protein networks from BioGRID, PSI-MI TAB and STRING files. Each file is read into
 * a fresh registry, and its edges and protein count are compared with those of a plain edge list
 * holding the expected links. The printed summary is compared as well, so each row must be
 * accounted for as a connection, duplicate, self-interaction or dropped row. The remaining tests
 * cover plain edge lists, broken rows, a missing column, and database files given to the edge list
 * reader by mistake.
 */
#include <gtest/gtest.h>

#include <string>

#include "InputFixture.h"
#include "netformats/NetReadOptions.h"
#include "support/DatabaseFiles.h"

using testsupport::biogridHeader;
using testsupport::biogridPair;
using testsupport::mitabHeader;
using testsupport::mitabRow;
using testsupport::writeFile;
using testsupport::writeGzipFile;

namespace {

class DatabaseNetworkReader : public InputFixture {
protected:
    // The edges of group 0 after reading the file as --net does, and its output.
    std::string readNet(const std::string& path, const NetReadOptions& options, std::string& output,
                        std::string& errors) {
        ProteinHolder holder(settings);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(holder.ReadDatabaseNetwork(path, 0, options));
        output = testing::internal::GetCapturedStdout();
        errors = testing::internal::GetCapturedStderr();
        // The protein count is part of the description so that a protein left behind by a dropped
        // row, with no edge to show for it, still makes the comparison fail.
        return describeEdges(holder, 0) + " / " + std::to_string(holder.nodesByName[0].size()) + " proteins";
    }

    // Builds the expected side of the comparisons: the text goes through the edge list reader and
    // is described in the same form as readNet's result. What the reader prints is captured and
    // thrown away.
    std::string readEdgeList(const std::string& text) {
        writeFile("same.el", text);
        ProteinHolder holder(settings);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(holder.ReadNetworkEdgeList("same.el", 0));
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return describeEdges(holder, 0) + " / " + std::to_string(holder.nodesByName[0].size()) + " proteins";
    }
};

TEST_F(DatabaseNetworkReader, EachFormatReadsIntoTheNetworkOfItsEdgeListWithTheCounts) {
    struct Case {
        const char* file;
        std::string text;
        std::function<void(NetReadOptions&)> choose;
        const char* edgeList;
        const char* summary;
    };
    // The rows are, in order: a pair, the same pair reversed (a duplicate), a genetic interaction,
    // a self-interaction, a pair from two organisms, and a pair whose second protein has no
    // accession. With the default options 6 rows - 1 duplicate - 1 self-interaction - 2 dropped
    // leave 2 connections.
    const std::string biogrid =
        biogridHeader() + "\n" + biogridPair("7157", "TP53", "P04637", "4193", "MDM2", "Q00987") + "\n" +
        biogridPair("4193", "MDM2", "Q00987", "7157", "TP53", "P04637") + "\n" +
        biogridPair("7157", "TP53", "P04637", "1017", "CDK2", "P24941", "genetic") + "\n" +
        biogridPair("1017", "CDK2", "P24941", "1017", "CDK2", "P24941") + "\n" +
        biogridPair("7157", "TP53", "P04637", "22059", "Trp53", "P02340", "physical", "9606", "10090") + "\n" +
        biogridPair("1017", "CDK2", "P24941", "891", "CCNB1", "-") + "\n";
    // The third row names its first protein by an IntAct id and gives the UniProtKB accession
    // P14635 only among the alternative ids, from where it must be taken. The last row has no
    // second identifier and is dropped. With the reversed pair and the pair from two organisms, 5
    // - 1 - 2 leaves 2 connections.
    const std::string mitab = mitabHeader(42) + "\n" +
                              mitabRow("uniprotkb:P04637", "uniprotkb:Q00987", "-", "-", "taxid:9606(human)",
                                       "taxid:9606(human)", 42) +
                              "\n" +
                              mitabRow("uniprotkb:Q00987", "uniprotkb:P04637", "-", "-", "taxid:9606(human)",
                                       "taxid:9606(human)", 42) +
                              "\n" +
                              mitabRow("intact:EBI-1", "uniprotkb:P24941", "refseq:NP_1|uniprotkb:P14635", "-",
                                       "taxid:9606(human)", "taxid:9606(human)", 42) +
                              "\n" +
                              mitabRow("uniprotkb:P04637", "uniprotkb:P02340", "-", "-", "taxid:9606(human)",
                                       "taxid:10090(mouse)", 42) +
                              "\n" + mitabRow("uniprotkb:P04637", "-", "-", "-", "taxid:9606", "-", 42) + "\n";
    // The prefix before the dot is the organism, so 9606.A with 10090.D is dropped despite its
    // score of 950. The score 412 lies between the two minimums tested, 400 and 700, so the A-C
    // row is kept by one and dropped by the other.
    const std::string links =
        "protein1 protein2 combined_score\n9606.A 9606.B 999\n9606.B 9606.A 999\n9606.A 9606.C 412\n"
        "9606.C 9606.C 900\n9606.A 10090.D 950\n";
    // Leaves the options as constructed, so these cases also pin the default identifiers, filters
    // and minimum score.
    const auto defaults = [](NetReadOptions&) {};
    const Case cases[] = {
        {"b.tab3.txt", biogrid, defaults, "7157 4193\n1017 1017\n1017 891\n",
         "ReadNet: b.tab3.txt -> 2 connections (group 0): BioGRID TAB 3.0, Entrez Gene ids; 6 rows, 1 duplicates, "
         "1 self-interactions, 2 dropped (1 genetic, 1 between two organisms)\n"},
        {"b.tab3.txt", biogrid, [](NetReadOptions& o) { o.biogridId = BiogridId::kSwissProt; },
         "P04637 Q00987\nP24941 P24941\n",
         "ReadNet: b.tab3.txt -> 1 connections (group 0): BioGRID TAB 3.0, SWISS-PROT accessions; 6 rows, 1 "
         "duplicates, 1 self-interactions, 3 dropped (1 genetic, 1 between two organisms, 1 without an "
         "identifier)\n"},
        {"b.tab3.txt", biogrid,
         [](NetReadOptions& o) {
             // With both filters off, the genetic TP53-CDK2 row and the TP53-Trp53 row come
             // through, so 6 - 1 duplicate - 1 self-interaction gives 4 connections. The last row
             // counts too, since symbols do not need the missing accession.
             o.biogridId = BiogridId::kSymbol;
             o.interactions = InteractionKind::kAll;
             o.keepInterspecies = true;
         },
         "TP53 MDM2\nTP53 CDK2\nCDK2 CDK2\nTP53 Trp53\nCDK2 CCNB1\n",
         "ReadNet: b.tab3.txt -> 4 connections (group 0): BioGRID TAB 3.0, official symbols; 6 rows, 1 "
         "duplicates, 1 self-interactions, none dropped\n"},
        {"i.mitab", mitab, defaults, "P04637 Q00987\nP14635 P24941\n",
         "ReadNet: i.mitab -> 2 connections (group 0): PSI-MI TAB 2.7, UniProtKB accessions where given; 5 rows, "
         "1 duplicates, 0 self-interactions, 2 dropped (1 between two organisms, 1 without an identifier)\n"},
        {"s.links", links, defaults, "9606.A 9606.B\n9606.C 9606.C\n",
         "ReadNet: s.links -> 1 connections (group 0): STRING protein links, combined score at least 700; 5 rows, "
         "1 duplicates, 1 self-interactions, 2 dropped (1 between two organisms, 1 under the minimum score)\n"},
        {"s.links", links, [](NetReadOptions& o) { o.minScore = 400; }, "9606.A 9606.B\n9606.A 9606.C\n9606.C 9606.C\n",
         "ReadNet: s.links -> 2 connections (group 0): STRING protein links, combined score at least 400; 5 rows, "
         "1 duplicates, 1 self-interactions, 1 dropped (1 between two organisms)\n"},
    };
    for (const Case& row : cases) {
        // The compressed file keeps the same name, so compression must be recognised from the
        // content and not from an extension. The result and the summary must not change.
        for (bool gzip : {false, true}) {
            SCOPED_TRACE(row.summary + std::string(gzip ? " (gzip)" : ""));
            if (gzip)
                writeGzipFile(row.file, row.text);
            else
                writeFile(row.file, row.text);
            NetReadOptions options;
            row.choose(options);
            std::string output, errors;
            EXPECT_EQ(readEdgeList(row.edgeList), readNet(row.file, options, output, errors));
            EXPECT_EQ(row.summary, output);
            EXPECT_EQ("", errors);
        }
    }
}

TEST_F(DatabaseNetworkReader, OtherFilesAreReadAsEdgeListsAndBrokenRowsAreWarnedAbout) {
    // The line starting with # adds no edge, and the third column of the last row is ignored.
    writeFile("plain.txt", "# a b\nA\tB\nB\tC\t0.5\n");
    std::string output, errors;
    EXPECT_EQ(readEdgeList("A B\nB C\n"), readNet("plain.txt", NetReadOptions(), output, errors));
    EXPECT_EQ("ReadNet: plain.txt: no database header or columns, read as an edge list\n"
              "ReadEdgeList: plain.txt -> 2 connections (group 0)\n",
              output);

    writeFile("cut.txt", "protein1 protein2 combined_score\n9606.A 9606.B 900\n9606.A\n9606.B 9606.C high\n");
    EXPECT_EQ(readEdgeList("9606.A 9606.B\n"), readNet("cut.txt", NetReadOptions(), output, errors));
    EXPECT_EQ("ReadNet: cut.txt:3: expected 3 words, found 1, skipped\n"
              "ReadNet: cut.txt:4: combined score 'high' is no whole number, skipped\n",
              errors);
    // Malformed rows count both as rows and as dropped: 3 - 2 leaves the one edge expected above.
    EXPECT_NE(std::string::npos, output.find("3 rows, 0 duplicates, 0 self-interactions, 2 dropped (2 malformed)"));
}

TEST_F(DatabaseNetworkReader, AHeaderWithoutTheColumnAskedForFailsTheRead) {
    // The header is recognised as BioGRID and has both gene id columns, but lacks the one that
    // tells physical from genetic interactions, which the default options filter by.
    writeFile("tab2.txt", "#BioGRID Interaction ID\tEntrez Gene Interactor A\tEntrez Gene Interactor B\n1\t2\t3\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(proteins.ReadDatabaseNetwork("tab2.txt", 0, NetReadOptions()));
    EXPECT_EQ("ReadNet: tab2.txt:1: the BioGRID header has no column 'Experimental System Type', not read\n",
              testing::internal::GetCapturedStderr());
    // The data row after the header must not have added proteins before the read failed.
    EXPECT_TRUE(proteins.nodesByName[0].empty());
}

TEST_F(DatabaseNetworkReader, AnEdgeListReadOfADatabaseFilePointsToNet) {
    // Each label is the description the summary line uses for that format with default options.
    // The PSI-MI text has no header line, so a single data row must be enough to recognise it.
    const std::pair<const char*, std::string> files[] = {
        {"BioGRID TAB 3.0, Entrez Gene ids", biogridHeader() + "\n" + biogridPair("1", "A", "-", "2", "B", "-")},
        {"PSI-MI TAB 2.5, UniProtKB accessions where given", mitabRow("uniprotkb:P04637", "uniprotkb:Q00987")},
        {"STRING protein links, combined score at least 700", "protein1 protein2 combined_score\n9606.A 9606.B 900"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        // A UTF-8 byte order mark comes first and must not hide the header or the first row from
        // recognition.
        writeFile("db.txt", "\xEF\xBB\xBF" + file.second + "\n");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(proteins.ReadNetworkEdgeList("db.txt", 0));
        EXPECT_EQ("ReadEdgeList: db.txt:1: a database network file (" + std::string(file.first) +
                      "), not an edge list: read it with --net\n",
                  testing::internal::GetCapturedStderr());
        // The registry is shared by all three files, so it must still be empty after each refusal
        // for the next check to mean anything.
        EXPECT_TRUE(proteins.nodesByName[0].empty());
    }
}

}  // namespace
