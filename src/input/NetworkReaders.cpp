#include <cstdio>
#include <fstream>
#include <sstream>

#include "input/ProteinHolder.h"
#include "main/StringUtils.h"

bool ProteinHolder::ReadNetwork(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        printf("ReadNetwork ERROR: File not found: %s\n", path.c_str());
        return false;
    }
    std::string line;
    std::getline(in, line);  // header
    unsigned lineNumber = 1;
    unsigned connections = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string groupWord, nameA, nameB;
        words >> groupWord >> nameA >> nameB;
        if (groupWord.empty()) continue;  // blank line
        if (nameB.empty()) {
            printf("ReadNetwork: Skipping line %u of %s: expected a group and two proteins\n", lineNumber, path.c_str());
            continue;
        }
        unsigned group;
        if (groupWord == groupNames[0]) {
            group = 0;
        } else if (groupWord == groupNames[1]) {
            group = 1;
        } else {
            printf("ReadNetwork: Unknown group %s\n", groupWord.c_str());
            continue;
        }
        fixProteinName(nameA);
        fixProteinName(nameB);
        if (_AddPairByName(group, nameA, nameB)) ++connections;
    }
    printf("ReadNetwork: %s -> %u connections\n", path.c_str(), connections);
    return true;
}

namespace {

enum class InteractionKind { kDirected, kUndirected };

// REQUIRES: type lowercased.
InteractionKind classifyInteraction(const std::string& type) {
    if (type == "directededge" || type == "directed" || type == "d") return InteractionKind::kDirected;
    if (type != "undirectededge" && type != "undirected" && type != "u") {
        printf("ReadNetwork: WARNING: Unknown interaction type '%s', assuming undirected!\n", type.c_str());
    }
    return InteractionKind::kUndirected;
}

}  // namespace

bool ProteinHolder::ReadNetworkSIF(const std::string& path, unsigned group) {
    std::ifstream in(path);
    if (!in) {
        printf("ReadNetworkSIF ERROR: File not found: %s\n", path.c_str());
        return false;
    }
    unsigned connections = 0;
    std::string source, type, target;
    // Line breaks carry no meaning: every interaction is three words.
    while (in >> source >> type >> target) {
        fixProteinName(source);
        fixProteinName(target);
        strToLower(type);
        if (classifyInteraction(type) == InteractionKind::kDirected) {
            if (_AddPairByName(group, source, target)) ++connections;
        } else if (_AddPairByName(group, source, target) && _AddPairByName(group, target, source)) {
            ++connections;
        }
    }
    printf("ReadNetworkSIF: %s -> %u connections (group %u)\n", path.c_str(), connections, group);
    return true;
}
