#include <cstdio>

#include "input/Adler32.h"
#include "input/ProteinHolder.h"
#include "settings/UserSettings.h"

std::string ProteinHolder::_MakeConnectivityMatrixFilename(const NodesByName& nodes) {
    uint32_t namesChecksum = 1;
    uint32_t degreesChecksum = 1;
    char degrees[48];
    for (auto& entry : nodes) {
        // The terminating zero byte is part of the checksum.
        namesChecksum = adler32(namesChecksum, entry.first.c_str(), entry.first.size() + 1);
        const ProteinNode* node = entry.second;
        int length = snprintf(degrees, sizeof degrees, "[%u/%u/%u]", unsigned(node->adjacent.size()),
                              unsigned(node->successors.size()), unsigned(node->predecessors.size()));
        degreesChecksum = adler32(degreesChecksum, degrees, size_t(length));
    }
    char name[64];
    snprintf(name, sizeof name, "conn-matrix-%u-%u.bin", namesChecksum, degreesChecksum);
    return name;
}

uint32_t ProteinHolder::NodeNamesChecksum() const {
    uint32_t checksum = 1;
    unsigned varGroup = settings.varGroup;
    for (unsigned group : {varGroup, 1 - varGroup}) {
        for (const ProteinNode* node : nodesById[group]) {
            checksum = adler32(checksum, node->proto->name.c_str(), node->proto->name.size() + 1);
        }
    }
    return checksum;
}

uint32_t ProteinHolder::GraphletSignaturesChecksum() const {
    uint32_t checksum = NodeNamesChecksum();
    unsigned varGroup = settings.varGroup;
    for (unsigned group : {varGroup, 1 - varGroup}) {
        for (const ProteinNode* node : nodesById[group]) {
            checksum = adler32(checksum, node->proto->graphletCounts, sizeof node->proto->graphletCounts);
        }
    }
    return checksum;
}
