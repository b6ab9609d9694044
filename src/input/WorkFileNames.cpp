/*
 * Both sums chain one Adler-32 over the nodes of varGroup and then of the other group, in
 * nodesById order, so reordering nodes can change the result.
 */
#include <cstdio>

#include "input/Adler32.h"
#include "input/ProteinHolder.h"
#include "settings/UserSettings.h"

uint32_t ProteinHolder::NodeNamesChecksum() const {
    uint32_t checksum = 1;
    unsigned varGroup = settings.varGroup;
    for (unsigned group : {varGroup, 1 - varGroup}) {
        for (const ProteinNode* node : nodesById[group]) {
            // The closing NUL is summed too, so the names AB, C and A, BC feed different bytes.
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
