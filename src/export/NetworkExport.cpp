/*
 * Picks the export format from the path's ending, tells beforehand whether the target files can be
 * replaced, and writes the network through AtomicFile. write() builds the whole network before it
 * opens a file, then fills each file and commits it. A SIF export has two files, and both are
 * filled before either is committed.
 */
#include "export/NetworkExport.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/AtomicFile.h"
#include "export/AlignedNetwork.h"
#include "export/GraphmlWriter.h"
#include "export/PairSimilarity.h"
#include "export/SifWriter.h"
#include "precalc/DataHolder.h"

namespace NetworkExport {

namespace {

// The comparison ignores case and needs at least one character before the ending: "a.SIF" matches
// ".sif", but a path that is just ".sif" does not.
bool endsWith(const std::string& path, const char* ending) {
    const size_t length = strlen(ending);
    return path.size() > length && strcasecmp(path.c_str() + path.size() - length, ending) == 0;
}

bool canReplace(const std::string& path, std::string& reason) {
    std::string cause;
    if (AtomicFile::CanReplace(path, cause)) return true;
    reason = "'" + path + "' cannot be written: " + cause;
    return false;
}

// Returns false in every case, so a caller can report and leave in one return statement.
bool failed(const std::string& path, const AtomicFile& file) {
    printf("Failed to write the network to '%s': %s\n", path.c_str(), file.error());
    return false;
}

}  // namespace

Format formatOf(const std::string& path) {
    if (endsWith(path, ".graphml")) return Format::kGraphml;
    if (endsWith(path, ".sif")) return Format::kSif;
    return Format::kUnknown;
}

std::string nodeTablePath(const std::string& sifPath) { return sifPath + ".nodes.tsv"; }

bool checkPath(const std::string& path, std::string& reason) {
    switch (formatOf(path)) {
        case Format::kGraphml: return canReplace(path, reason);
        case Format::kSif: return canReplace(path, reason) && canReplace(nodeTablePath(path), reason);
        case Format::kUnknown: break;
    }
    reason = "'" + path + "' ends in neither .graphml nor .sif";
    return false;
}

bool write(const std::string& path, const DataHolder& data, const IdPairing& pairing, const NamedValues& graphValues) {
    const AlignedNetwork network(*data.proteins(), pairing, pairSimilarities(data, pairing));
    printf("Writing network to '%s' ...\n", path.c_str());
    AtomicFile file;
    if (!file.open(path)) return failed(path, file);
    // Any format other than GraphML goes on as SIF below, which is why checkPath must have
    // accepted the path.
    if (formatOf(path) == Format::kGraphml) {
        writeGraphml(file.stream(), network, graphValues);
        return file.commit() || failed(path, file);
    }
    const std::string tablePath = nodeTablePath(path);
    AtomicFile table;
    if (!table.open(tablePath)) return failed(tablePath, table);
    writeSif(file.stream(), network);
    writeNodeTable(table.stream(), network);
    // The table is committed first, so a failure here returns before the SIF file has been
    // replaced.
    if (!table.commit()) return failed(tablePath, table);
    return file.commit() || failed(path, file);
}

}  // namespace NetworkExport
