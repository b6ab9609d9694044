#pragma once
// Two-column alignment files: one pair per line, a group-0 protein, white
// space, its group-1 partner; further columns are ignored, blank lines and
// lines starting with '#' skipped. What other aligners write reads as is.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "input/IdPairing.h"

class ProteinHolder;

struct ListedPair {
    uint32_t id0;
    uint32_t id1;
    unsigned line;  // 1-based, for messages
};

namespace AlignmentFile {

// Reads the pairs of the file, past a UTF-8 byte-order mark. Each line with
// a single column, name that is not in its network and protein listed a
// second time is reported on standard error with its line number (the first
// ten, then a count that guesses the cause); the result is then false, as
// when the file cannot be opened or holds a NUL byte. A file without pairs
// is warned about and accepted. REQUIRES: ids assigned.
bool read(const std::string& path, const ProteinHolder& proteins, std::vector<ListedPair>& pairs);

// False, after reporting each such pair on standard error, when a pair
// separates a prematched protein from its namesake.
bool checkPrematching(const std::string& path, const ProteinHolder& proteins, const std::vector<ListedPair>& pairs);

// One "<group-0 name>\t<group-1 name>" line per paired group-0 protein, in
// name order.
void write(std::ostream& out, const ProteinHolder& proteins, const IdPairing& pairing);

IdPairs idPairs(const std::vector<ListedPair>& pairs);

}  // namespace AlignmentFile
