#pragma once
// Rows of the database network formats, written from their published column
// definitions, for the tests of the readers and of runs on such files.
#include <map>
#include <string>

namespace testsupport {

// BioGRID TAB 3.0's header line: its 37 column names, tab-separated.
std::string biogridHeader();
// A TAB 3.0 row: the named columns set, every other "-" as BioGRID writes
// an empty field.
std::string biogridRow(const std::map<std::string, std::string>& values);
// A row of two human proteins by Entrez id, symbol and SWISS-PROT accession
// ("7157", "TP53", "P04637" for A; the same for B), of the given kind
// ("physical" or "genetic") and organisms.
std::string biogridPair(const std::string& entrezA, const std::string& symbolA, const std::string& swissProtA,
                        const std::string& entrezB, const std::string& symbolB, const std::string& swissProtB,
                        const std::string& kind = "physical", const std::string& organismA = "9606",
                        const std::string& organismB = "9606");

// PSI-MI TAB: a header of `columns` names (15 for 2.5, 36 for 2.6, 42 for
// 2.7) and a row with the identifier and organism columns given, the other
// columns filled as IntAct fills them or "-".
std::string mitabHeader(unsigned columns);
std::string mitabRow(const std::string& idA, const std::string& idB, const std::string& altA = "-",
                     const std::string& altB = "-", const std::string& taxonA = "taxid:9606(human)",
                     const std::string& taxonB = "taxid:9606(human)", unsigned columns = 15);

}  // namespace testsupport
