/*
 * Checks how a line of a BioGRID, PSI-MI TAB or STRING file becomes a link between two names, or
 * is refused for a stated reason. interactionTableFor() picks the table from the first line of a
 * file and the reading options, and the table's read() then gives a row its fate and names. The
 * row tests share expectRows(), which makes a new table for each row from one header and that
 * row's options. Other tests cover which first lines are recognised, the faults reported for
 * headers lacking a column, and the text form of the options that is written and read back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "netformats/InteractionTable.h"
#include "support/DatabaseFiles.h"

using testsupport::biogridHeader;
using testsupport::biogridPair;
using testsupport::biogridRow;
using testsupport::mitabHeader;
using testsupport::mitabRow;

namespace {

// One row of a file with the outcome expected of it. choose changes a default NetReadOptions
// before the table is made; nameA and nameB are compared only when fate is kLink, so the other
// cases leave them empty.
struct RowCase {
    const char* what;
    std::function<void(NetReadOptions&)> choose;
    std::string row;
    RowFate fate;
    const char* nameA;
    const char* nameB;
};

// Leaves Entrez ids, physical interactions, a minimum score of 700 and rows of two organisms
// dropped, as the default word in the last test spells out.
void keepDefaults(NetReadOptions&) {}

// Reads each row with a table made from the header under the row's options.
void expectRows(const std::string& header, const std::vector<RowCase>& cases) {
    for (const RowCase& row : cases) {
        SCOPED_TRACE(row.what);
        // New options for each row keep one case's choice from reaching the next. They must be set
        // before the table is made, because interactionTableFor() takes them and read() does not.
        NetReadOptions options;
        row.choose(options);
        std::string fault;
        const auto table = interactionTableFor(header, options, fault);
        // A failed ASSERT returns from this helper, not from the test that called it: the
        // remaining rows are skipped, but a later expectRows() call in the same test still runs.
        ASSERT_TRUE(table) << fault;
        std::string nameA, nameB, why;
        EXPECT_EQ(row.fate, table->read(row.row, nameA, nameB, why)) << why;
        if (row.fate == RowFate::kLink) {
            EXPECT_EQ(row.nameA, nameA);
            EXPECT_EQ(row.nameB, nameB);
        }
        if (row.fate == RowFate::kMalformed) {
            // The wording of the reason is left open; a malformed row just has to give one.
            EXPECT_NE("", why);
        }
    }
}

TEST(InteractionTable, BiogridRowsGiveTheIdentifierAndKindAskedFor) {
    const std::string tp53Mdm2 = biogridPair("7157", "TP53", "P04637", "4193", "MDM2", "Q00987");
    const std::string genetic = biogridPair("7157", "TP53", "P04637", "1017", "CDK2", "P24941", "genetic");
    // The same kind of row with the organisms 9606 and 10090, so that keepInterspecies alone
    // decides between kInterspecies and a link.
    const std::string twoOrganisms =
        biogridPair("7157", "TP53", "P04637", "22059", "Trp53", "P02340", "physical", "9606", "10090");
    // One row yields 7157, TP53 or P04637 for its first protein, depending on biogridId. There is
    // no falling back to another column: the row without an Entrez id has a symbol and an
    // accession, yet ends as kNoIdentifier. From "P24941|Q9UNQ9" the first accession is taken. A
    // self-interaction comes back as a link with the same name twice, so a caller that wants none
    // has to drop it.
    expectRows(biogridHeader(),
               {
                   {"Entrez ids by default", keepDefaults, tp53Mdm2, RowFate::kLink, "7157", "4193"},
                   {"official symbols", [](NetReadOptions& o) { o.biogridId = BiogridId::kSymbol; }, tp53Mdm2,
                    RowFate::kLink, "TP53", "MDM2"},
                   {"SWISS-PROT accessions", [](NetReadOptions& o) { o.biogridId = BiogridId::kSwissProt; },
                    tp53Mdm2, RowFate::kLink, "P04637", "Q00987"},
                   {"the first of several accessions",
                    [](NetReadOptions& o) { o.biogridId = BiogridId::kSwissProt; },
                    biogridPair("1017", "CDK2", "P24941|Q9UNQ9", "891", "CCNB1", "P14635"), RowFate::kLink,
                    "P24941", "P14635"},
                   {"no accession", [](NetReadOptions& o) { o.biogridId = BiogridId::kSwissProt; },
                    biogridPair("1017", "CDK2", "-", "891", "CCNB1", "P14635"), RowFate::kNoIdentifier, "", ""},
                   {"no Entrez id", keepDefaults, biogridPair("-", "CDK2", "P24941", "891", "CCNB1", "P14635"),
                    RowFate::kNoIdentifier, "", ""},
                   {"genetic dropped by default", keepDefaults, genetic, RowFate::kOtherKind, "", ""},
                   {"genetic asked for", [](NetReadOptions& o) { o.interactions = InteractionKind::kGenetic; },
                    genetic, RowFate::kLink, "7157", "1017"},
                   {"physical dropped when genetic asked for",
                    [](NetReadOptions& o) { o.interactions = InteractionKind::kGenetic; }, tp53Mdm2,
                    RowFate::kOtherKind, "", ""},
                   {"all kinds", [](NetReadOptions& o) { o.interactions = InteractionKind::kAll; }, genetic,
                    RowFate::kLink, "7157", "1017"},
                   {"two organisms dropped", keepDefaults, twoOrganisms, RowFate::kInterspecies, "", ""},
                   {"two organisms kept", [](NetReadOptions& o) { o.keepInterspecies = true; }, twoOrganisms,
                    RowFate::kLink, "7157", "22059"},
                   {"a self-interaction is a link of one name", keepDefaults,
                    biogridPair("1017", "CDK2", "P24941", "1017", "CDK2", "P24941"), RowFate::kLink, "1017",
                    "1017"},
                   {"a cut row", keepDefaults, "12\t7157\t4193", RowFate::kMalformed, "", ""},
               });
}

TEST(InteractionTable, MitabRowsTakeTheFirstUniprotAccessionElseTheFirstIdentifier) {
    // Names one organism twice under the same taxid. Against a plain "taxid:9606" it must still
    // count as a single organism, so the numbers have to be compared and not the texts.
    const std::string human = "taxid:9606(human)|taxid:9606(Homo sapiens)";
    // An accession among the alternatives wins over the identifier column: intact:EBI-366083 with
    // uniprotkb:P04637 as an alternative gives P04637, and without that alternative it gives
    // EBI-366083. The database prefix ends at the first colon, so chebi:"CHEBI:15422" loses its
    // quotes but keeps the inner colon. A "-" as identifier leaves the row without a name, while a
    // "-" as organism does not make the row interspecies.
    expectRows(mitabHeader(15),
               {
                   {"UniProtKB identifiers", keepDefaults, mitabRow("uniprotkb:P04637", "uniprotkb:Q00987"),
                    RowFate::kLink, "P04637", "Q00987"},
                   {"the accession among the alternatives",
                    keepDefaults,
                    mitabRow("intact:EBI-366083", "uniprotkb:Q00987", "refseq:NP_000537|uniprotkb:P04637"),
                    RowFate::kLink, "P04637", "Q00987"},
                   {"no accession: the first identifier", keepDefaults,
                    mitabRow("intact:EBI-366083|dip:DIP-1N", "uniprotkb:Q00987", "refseq:NP_000537"),
                    RowFate::kLink, "EBI-366083", "Q00987"},
                   {"a quoted identifier", keepDefaults, mitabRow("uniprotkb:P04637", "chebi:\"CHEBI:15422\""),
                    RowFate::kLink, "P04637", "CHEBI:15422"},
                   {"an isoform as given", keepDefaults, mitabRow("uniprotkb:P04637-2", "uniprotkb:Q00987"),
                    RowFate::kLink, "P04637-2", "Q00987"},
                   {"an intra-molecular row", keepDefaults, mitabRow("uniprotkb:P04637", "-"),
                    RowFate::kNoIdentifier, "", ""},
                   {"one organism, several names", keepDefaults,
                    mitabRow("uniprotkb:P04637", "uniprotkb:Q00987", "-", "-", human, "taxid:9606"),
                    RowFate::kLink, "P04637", "Q00987"},
                   {"two organisms dropped", keepDefaults,
                    mitabRow("uniprotkb:P04637", "uniprotkb:P02340", "-", "-", human, "taxid:10090(mouse)"),
                    RowFate::kInterspecies, "", ""},
                   {"two organisms kept", [](NetReadOptions& o) { o.keepInterspecies = true; },
                    mitabRow("uniprotkb:P04637", "uniprotkb:P02340", "-", "-", human, "taxid:10090(mouse)"),
                    RowFate::kLink, "P04637", "P02340"},
                   {"an unknown organism is no second one", keepDefaults,
                    mitabRow("uniprotkb:P04637", "uniprotkb:Q00987", "-", "-", human, "-"), RowFate::kLink,
                    "P04637", "Q00987"},
                   {"a cut row", keepDefaults, "uniprotkb:P04637\tuniprotkb:Q00987", RowFate::kMalformed, "", ""},
               });
}

TEST(InteractionTable, StringRowsAreCutAtTheMinimumScore) {
    const std::string header = "protein1 protein2 combined_score";
    // The cut is inclusive: 700 passes and 699 does not, and with minScore at 400 a score of 412
    // passes. The organism is the number before the dot, so 9606.ENSP01 and 10090.ENSMUSP01 are
    // two organisms, yet the names keep that prefix. Scores are whole numbers, which makes 0.9
    // malformed and not merely low.
    expectRows(header,
               {
                   {"above the cut", keepDefaults, "9606.ENSP01 9606.ENSP02 999", RowFate::kLink, "9606.ENSP01",
                    "9606.ENSP02"},
                   {"at the cut", keepDefaults, "9606.ENSP01 9606.ENSP02 700", RowFate::kLink, "9606.ENSP01",
                    "9606.ENSP02"},
                   {"under the cut", keepDefaults, "9606.ENSP01 9606.ENSP02 699", RowFate::kBelowMinScore, "", ""},
                   {"under a lower cut", [](NetReadOptions& o) { o.minScore = 400; }, "9606.ENSP01 9606.ENSP02 412",
                    RowFate::kLink, "9606.ENSP01", "9606.ENSP02"},
                   {"two organisms dropped", keepDefaults, "9606.ENSP01 10090.ENSMUSP01 900",
                    RowFate::kInterspecies, "", ""},
                   {"two organisms kept", [](NetReadOptions& o) { o.keepInterspecies = true; },
                    "9606.ENSP01 10090.ENSMUSP01 900", RowFate::kLink, "9606.ENSP01", "10090.ENSMUSP01"},
                   {"a score that is no number", keepDefaults, "9606.ENSP01 9606.ENSP02 0.9", RowFate::kMalformed,
                    "", ""},
                   {"a cut row", keepDefaults, "9606.ENSP01 9606.ENSP02", RowFate::kMalformed, "", ""},
               });
    // The score has to come from the combined_score column, wherever it stands. The first row has
    // 999 in two other columns but 650 in the last and is cut; the second has 0 in the third
    // column, where the short form keeps its score, and passes with 998.
    expectRows("protein1 protein2 neighborhood fusion cooccurence coexpression experimental database textmining "
               "combined_score",
               {
                   {"the detailed form's last column", keepDefaults, "9606.A 9606.B 0 0 0 62 999 900 999 650",
                    RowFate::kBelowMinScore, "", ""},
                   {"the detailed form above the cut", keepDefaults, "9606.A 9606.B 0 0 0 62 120 900 999 998",
                    RowFate::kLink, "9606.A", "9606.B"},
               });
}

TEST(InteractionTable, FirstLinesAreKnownByTheirHeaderOrColumns) {
    struct Case {
        std::string firstLine;
        const char* described;  // null: no table, an edge list
        // True when the first line is a header and not itself a row to read. Compared only where a
        // table is expected.
        bool headerOnly;
        // Empty both for a recognised table and for a plain edge list. A text here means the line
        // was taken for a known header that lacks a needed column, which a caller can thus tell
        // apart from an edge list.
        const char* fault;
    };
    const std::string tab2Header =
        "#BioGRID Interaction ID\tEntrez Gene Interactor A\tEntrez Gene Interactor B\tOfficial Symbol Interactor "
        "A\tOfficial Symbol Interactor B\tExperimental System Type\tOrganism Interactor A\tOrganism Interactor B";
    // A MITAB file may start without a header: the line made by mitabRow() is recognised by its
    // columns, and headerOnly is then false so that its link is not lost. Among the headers 15, 36
    // and 42 columns mean 2.5, 2.6 and 2.7. A line starting with "#" that matches no known header
    // is left to the edge list without a fault.
    const Case cases[] = {
        {biogridHeader(), "BioGRID TAB 3.0, Entrez Gene ids", true, ""},
        {tab2Header, "BioGRID TAB 2.0, Entrez Gene ids", true, ""},
        {"#BioGRID Interaction ID\tEntrez Gene Interactor A", nullptr, true,
         "the BioGRID header has no column 'Entrez Gene Interactor B'"},
        {mitabHeader(15), "PSI-MI TAB 2.5, UniProtKB accessions where given", true, ""},
        {mitabHeader(36), "PSI-MI TAB 2.6, UniProtKB accessions where given", true, ""},
        {mitabHeader(42), "PSI-MI TAB 2.7, UniProtKB accessions where given", true, ""},
        {mitabRow("uniprotkb:P04637", "uniprotkb:Q00987"), "PSI-MI TAB 2.5, UniProtKB accessions where given",
         false, ""},
        {"protein1 protein2 combined_score", "STRING protein links, combined score at least 700", true, ""},
        {"protein1 protein2 neighborhood combined_score",
         "STRING protein links (detailed), combined score at least 700", true, ""},
        {"protein1 protein2", nullptr, true, "the STRING header has no column 'combined_score'"},
        {"YA0001\tYA0002", nullptr, false, ""},
        {"# proteinA proteinB", nullptr, false, ""},
        {"", nullptr, false, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.firstLine);
        // Starts with a text so that the rows expecting an empty fault also show that the call
        // clears what an earlier one left.
        std::string fault = "left over";
        const auto table = interactionTableFor(row.firstLine, NetReadOptions(), fault);
        EXPECT_EQ(row.fault, fault);
        // Must be an ASSERT, since a missing table would be dereferenced below. Rows that expect
        // no table end at the next line.
        ASSERT_EQ(row.described != nullptr, table != nullptr);
        if (!table) continue;
        EXPECT_EQ(row.described, table->describe());
        EXPECT_EQ(row.headerOnly, table->hasHeader());
    }
}

TEST(InteractionTable, SwissProtAccessionsNeedTab3) {
    NetReadOptions options;
    options.biogridId = BiogridId::kSwissProt;
    std::string fault;
    // The columns required depend on the options: asking for accessions makes their columns
    // necessary, and the fault names the first one missing, that of interactor A.
    EXPECT_FALSE(interactionTableFor(
        "#BioGRID Interaction ID\tEntrez Gene Interactor A\tEntrez Gene Interactor B\tExperimental System "
        "Type\tOrganism Interactor A\tOrganism Interactor B",
        options, fault));
    EXPECT_EQ("the BioGRID header has no column 'SWISS-PROT Accessions Interactor A'", fault);
}

TEST(NetReadOptions, TheWordOfTheStateFileReadsBackAndRefusesAnythingElse) {
    // All four options differ from their defaults, so one that toWord() left out or fromWord()
    // ignored would show when the word is read into a default object below.
    NetReadOptions chosen;
    chosen.biogridId = BiogridId::kSwissProt;
    chosen.interactions = InteractionKind::kAll;
    chosen.minScore = 400;
    chosen.keepInterspecies = true;
    EXPECT_EQ("biogrid-id=swissprot,interactions=all,min-score=400,interspecies=keep", chosen.toWord());
    EXPECT_EQ("biogrid-id=entrez,interactions=physical,min-score=700,interspecies=drop", NetReadOptions().toWord());
    NetReadOptions read;
    std::string fault;
    ASSERT_TRUE(read.fromWord(chosen.toWord(), fault)) << fault;
    EXPECT_EQ(chosen.toWord(), read.toWord());

    // A bad part is quoted alone, as with a score over the range, digits followed by a letter, an
    // unknown key or a word without "=". When an option is absent there is no such part, so the
    // whole word is quoted.
    const std::pair<const char*, const char*> refused[] = {
        {"biogrid-id=refseq,interactions=all,min-score=400,interspecies=keep", "'biogrid-id=refseq' is no reading option"},
        {"biogrid-id=entrez,interactions=all,min-score=1001,interspecies=keep", "'min-score=1001' is no reading option"},
        {"biogrid-id=entrez,interactions=all,min-score=4x,interspecies=keep", "'min-score=4x' is no reading option"},
        {"biogrid-id=entrez,interactions=all,min-score=400", "'biogrid-id=entrez,interactions=all,min-score=400' lacks a reading option"},
        {"biogrid-id=entrez,interactions=all,min-score=400,interspecies=keep,colour=red", "'colour=red' is no reading option"},
        {"interspecies", "'interspecies' is no reading option"},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.first);
        // Starts from the chosen values to show that a refused word changes nothing. The row with
        // min-score=1001 has a valid biogrid-id=entrez before the bad part, yet kept must still
        // say swissprot afterwards.
        NetReadOptions kept = chosen;
        EXPECT_FALSE(kept.fromWord(row.first, fault));
        // The same fault string serves all the rows, so the exact match also shows that each
        // refusal replaces the previous text.
        EXPECT_EQ(row.second, fault);
        EXPECT_EQ(chosen.toWord(), kept.toWord());
    }
}

}  // namespace
