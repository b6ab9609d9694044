#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "input/ProteinHolder.h"
#include "main/StringUtils.h"

namespace {

// Stream extraction would wrap "-1" to the largest count; a count is never negative.
bool readCount(std::istream& words, uint64_t& count) {
    words >> std::ws;
    return words.peek() != '-' && static_cast<bool>(words >> count);
}

}  // namespace

bool ProteinHolder::ReadGraphletSigs(const std::string& path, unsigned group) {
    // Set before opening: once signatures were asked for, every node needs one.
    hasGraphlets = true;
    std::ifstream in(path);
    if (!in) {
        printf("ReadGraphletSigs ERROR: File not found: %s\n", path.c_str());
        return false;
    }
    unsigned lineNumber = 0;
    unsigned added = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        chompNewline(line);
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) {
            puts("ReadGraphletSigs ERROR: name empty?!");
            return false;
        }
        fixProteinName(name);
        NodePrototype* proto = _GetProto(name, group);
        // A duplicate is still parsed, so that a malformed one fails the file.
        uint64_t duplicateCounts[kGraphletOrbits];
        uint64_t* counts = proto->graphletCounts;
        if (proto->hasSignature) {
            printf("ReadGraphletSigs: Ignoring duplicate for %s\n", name.c_str());
            counts = duplicateCounts;
        } else {
            ++added;
        }
        for (unsigned k = 0; k < kGraphletOrbits; ++k) {
            if (!readCount(words, counts[k])) {
                printf("ReadGraphletSigs(%s) Line %u: Expected more data at index %u\n", path.c_str(), lineNumber, k);
                return false;
            }
        }
        std::string excess;
        if (words >> excess) {
            printf("ReadGraphletSigs(%s) Line %u: Excess data at end of line\n", path.c_str(), lineNumber);
        }
        proto->hasSignature = true;
    }
    printf("ReadGraphletSigs: %s -> %u\n", path.c_str(), added);
    return true;
}

void ProteinHolder::_PrecalcGraphletLogs() {
    puts("Precalculating graphlet logs...");
    for (unsigned group = 0; group < 2; ++group) {
        for (auto& entry : protos[group]) {
            NodePrototype* proto = entry.second;
            for (unsigned k = 0; k < kGraphletOrbits; ++k) {
                // In double, so that the largest count does not wrap to 0.
                proto->graphletLogs[k] = std::log(double(proto->graphletCounts[k]) + 1.0);
            }
        }
    }
}
