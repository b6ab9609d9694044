#pragma once
// --export: the aligned network of an alignment, written at every save as
// GraphML or as SIF with a node table beside it, each file replaced whole.
#include <string>

#include "measures/AlignmentMeasures.h"
#include "input/IdPairing.h"

class DataHolder;

namespace NetworkExport {

enum class Format { kUnknown, kGraphml, kSif };

// By the file name's ending, ".graphml" or ".sif" in any case.
Format formatOf(const std::string& path);

// Where the node table of a SIF export goes: the path followed by ".nodes.tsv".
std::string nodeTablePath(const std::string& sifPath);

// Whether an export can go to path: a known ending and files that can be
// put there now. False, with the reason as one sentence for the user, when not.
bool checkPath(const std::string& path, std::string& reason);

// Replaces the export at path with the aligned network of the pairing, the
// graph values as graph attributes. False, after a message, when a file
// cannot be written; that file is then left as it was. REQUIRES:
// precalculated, checkPath(path) held.
bool write(const std::string& path, const DataHolder& data, const IdPairing& pairing, const NamedValues& graphValues);

}  // namespace NetworkExport
