#pragma once
// Protein identifiers as sequence-search tools print them from FASTA headers.
#include <string>

namespace tolvar {

// The accession of a database-tagged identifier: "sp|P12345|X_HUMAN" and
// "tr|Q9XYZ1|Y_MOUSE" give the accession, "ref|NP_000001.1|" and
// "gi|4507|ref|NP_000001.1|" the reference sequence. An untagged name is cut
// at its first '|', as the network readers cut names.
std::string searchAccession(const std::string& identifier);

}  // namespace tolvar
