#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <type_traits>

#include "base/NumberWord.h"
#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/ProteinHolder.h"

namespace {

using Count = std::remove_all_extents_t<decltype(NodePrototype::graphletCounts)>;

// Why a count word is refused, or null when it was taken. Stream extraction
// would wrap "-1" to the largest count; a count is never negative.
const char* parseCount(const std::string& word, Count& count) {
    switch (readNumberWord(word, count)) {
        case NumberWord::kRead: return nullptr;
        case NumberWord::kOutOfRange: return word[0] == '-' ? "negative" : "too large";
        default: return "not a whole number";
    }
}

}  // namespace

bool ProteinHolder::ReadGraphletSigs(const std::string& path, unsigned group) {
    // Set before opening: once signatures were asked for, every node needs one.
    hasGraphlets = true;
    TextInputStream in;
    if (!openTextInput("ReadGraphletSigs", path, in, stdout, "ReadGraphletSigs ERROR: File not found: ")) return false;
    InputDiagnostics diagnostics("ReadGraphletSigs", path);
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
            std::string word;
            if (!(words >> word)) {
                printf("ReadGraphletSigs(%s) Line %u: Expected more data at index %u\n", path.c_str(), lineNumber, k);
                return false;
            }
            if (const char* fault = parseCount(word, counts[k])) {
                diagnostics.error(lineNumber, "count %u of %s is '%s': %s (counts are whole numbers from 0 to %llu)", k,
                                  name.c_str(), word.c_str(), fault,
                                  (unsigned long long)std::numeric_limits<Count>::max());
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
