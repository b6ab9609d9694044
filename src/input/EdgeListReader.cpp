#include <cstdio>
#include <fstream>
#include <sstream>

#include "input/ProteinHolder.h"
#include "main/StringUtils.h"

bool ProteinHolder::ReadNetworkEdgeList(const std::string& path, unsigned group) {
    std::ifstream in(path);
    if (!in) {
        fprintf(stderr, "ReadEdgeList ERROR: File not found: %s\n", path.c_str());
        return false;
    }
    unsigned connections = 0;
    unsigned lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::istringstream words(line);
        std::string nameA, nameB;
        words >> nameA >> nameB;
        if (nameA.empty() || nameA[0] == '#') continue;
        if (nameB.empty()) {
            fprintf(stderr, "ReadEdgeList: Skipping line %u of %s: expected two proteins\n", lineNumber, path.c_str());
            continue;
        }
        fixProteinName(nameA);
        fixProteinName(nameB);
        if (_AddPairByName(group, nameA, nameB) && _AddPairByName(group, nameB, nameA)) ++connections;
    }
    printf("ReadEdgeList: %s -> %u connections (group %u)\n", path.c_str(), connections, group);
    return true;
}
