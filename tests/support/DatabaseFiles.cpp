/*
 * Builds single lines of tab-separated interaction tables, without a line feed, for callers to put
 * together into files. On the BioGRID side one column list drives both header and rows, so a value
 * lands under its column's name whatever order it was given in. The PSI-MI TAB side is positional
 * instead: fifteen fixed fields, padded to the width asked for. Both sides end in the same join,
 * and the only state kept between calls is the counter that numbers the interactions.
 */
#include "support/DatabaseFiles.h"

#include <vector>

namespace testsupport {

namespace {

// The order here is the column order of header and rows alike. Each spelling is also the key that
// biogridRow looks up, so a name changed here must change in biogridPair's map too, or that column
// falls back to "-".
const std::vector<std::string> kBiogridColumns = {
    "#BioGRID Interaction ID", "Entrez Gene Interactor A", "Entrez Gene Interactor B", "BioGRID ID Interactor A",
    "BioGRID ID Interactor B", "Systematic Name Interactor A", "Systematic Name Interactor B",
    "Official Symbol Interactor A", "Official Symbol Interactor B", "Synonyms Interactor A", "Synonyms Interactor B",
    "Experimental System", "Experimental System Type", "Author", "Publication Source", "Organism ID Interactor A",
    "Organism ID Interactor B", "Throughput", "Score", "Modification", "Qualifications", "Tags", "Source Database",
    "SWISS-PROT Accessions Interactor A", "TREMBL Accessions Interactor A", "REFSEQ Accessions Interactor A",
    "SWISS-PROT Accessions Interactor B", "TREMBL Accessions Interactor B", "REFSEQ Accessions Interactor B",
    "Ontology Term IDs", "Ontology Term Names", "Ontology Term Categories", "Ontology Term Qualifier IDs",
    "Ontology Term Qualifier Names", "Ontology Term Types", "Organism Name Interactor A",
    "Organism Name Interactor B"};

// An empty line marks the start, so the first field must hold text for the second to get its tab.
// Later fields may be empty and still keep their place: "a", "", "b" gives a, two tabs, b.
std::string joinedByTabs(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : "\t") + field;
    return line;
}

}  // namespace

std::string biogridHeader() { return joinedByTabs(kBiogridColumns); }

// Walks the columns, not the map, so a row has as many fields as the header however few values are
// given. A key that matches no column is dropped without notice, and a value given as empty text
// stays empty.
std::string biogridRow(const std::map<std::string, std::string>& values) {
    std::vector<std::string> fields;
    for (const std::string& column : kBiogridColumns) {
        const auto value = values.find(column);
        fields.push_back(value == values.end() ? "-" : value->second);
    }
    return joinedByTabs(fields);
}

std::string biogridPair(const std::string& entrezA, const std::string& symbolA, const std::string& swissProtA,
                        const std::string& entrezB, const std::string& symbolB, const std::string& swissProtB,
                        const std::string& kind, const std::string& organismA, const std::string& organismB) {
    // Raised before use, so the first row of a process gets 100001 and no two rows share an id.
    // The id depends on how many rows were built before, so a test should not expect a fixed one.
    static unsigned interaction = 100000;
    // The experimental system follows from kind: "physical" gives the capture method, any other
    // text the genetic one, while the type column takes kind as it is. Likewise any organism but
    // "9606" gets the mouse name, so a further species needs a case of its own here.
    return biogridRow({{"#BioGRID Interaction ID", std::to_string(++interaction)},
                       {"Entrez Gene Interactor A", entrezA},
                       {"Entrez Gene Interactor B", entrezB},
                       {"Official Symbol Interactor A", symbolA},
                       {"Official Symbol Interactor B", symbolB},
                       {"Experimental System", kind == "physical" ? "Affinity Capture-MS" : "Synthetic Lethality"},
                       {"Experimental System Type", kind},
                       {"Author", "Doe J (2020)"},
                       {"Publication Source", "PUBMED:12345678"},
                       {"Organism ID Interactor A", organismA},
                       {"Organism ID Interactor B", organismB},
                       {"Throughput", "Low Throughput"},
                       {"Source Database", "BIOGRID"},
                       {"SWISS-PROT Accessions Interactor A", swissProtA},
                       {"SWISS-PROT Accessions Interactor B", swissProtB},
                       {"Organism Name Interactor A", organismA == "9606" ? "Homo sapiens" : "Mus musculus"},
                       {"Organism Name Interactor B", organismB == "9606" ? "Homo sapiens" : "Mus musculus"}});
}

// Fifteen names are the least it gives, even for a smaller `columns`. Added names carry their own
// position: with fifteen present, the first one is "Column 16".
std::string mitabHeader(unsigned columns) {
    std::vector<std::string> names = {"#ID(s) interactor A", "ID(s) interactor B", "Alt. ID(s) interactor A",
                                      "Alt. ID(s) interactor B", "Alias(es) interactor A", "Alias(es) interactor B",
                                      "Interaction detection method(s)", "Publication 1st author(s)",
                                      "Publication Identifier(s)", "Taxid interactor A", "Taxid interactor B",
                                      "Interaction type(s)", "Source database(s)", "Interaction identifier(s)",
                                      "Confidence value(s)"};
    while (names.size() < columns) names.push_back("Column " + std::to_string(names.size() + 1));
    return joinedByTabs(names);
}

// Padded by the same rule as mitabHeader, so equal `columns` give equal field counts: 36 adds 21
// fields of "-". The fixed fields must stay in step with the fixed names there, as position alone
// ties them together.
std::string mitabRow(const std::string& idA, const std::string& idB, const std::string& altA,
                     const std::string& altB, const std::string& taxonA, const std::string& taxonB,
                     unsigned columns) {
    std::vector<std::string> fields = {idA, idB, altA, altB, "-", "-", "psi-mi:\"MI:0018\"(two hybrid)",
                                       "Doe et al.(2020)", "pubmed:12345678", taxonA, taxonB,
                                       "psi-mi:\"MI:0915\"(physical association)", "psi-mi:\"MI:0469\"(IntAct)",
                                       "intact:EBI-1000001", "intact-miscore:0.56"};
    while (fields.size() < columns) fields.push_back("-");
    return joinedByTabs(fields);
}

}  // namespace testsupport
