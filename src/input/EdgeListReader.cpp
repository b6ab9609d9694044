#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/LineShapes.h"
#include "input/ProteinHolder.h"

bool ProteinHolder::ReadNetworkEdgeList(const std::string& path, unsigned group) {
    TextInputStream in;
    if (!openTextInput("ReadEdgeList", path, in, stderr, "ReadEdgeList ERROR: File not found: ")) return false;
    InputDiagnostics diagnostics("ReadEdgeList", path);
    LineShapes shapes;
    unsigned connections = 0, lineNumber = 0, edgeLines = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::istringstream words(line);
        std::string nameA, nameB;
        words >> nameA >> nameB;
        if (nameA.empty() || nameA[0] == '#') continue;
        ++edgeLines;
        shapes.addLine(line);
        if (nameB.empty()) {
            diagnostics.warn(lineNumber, "expected two proteins, skipped");
            continue;
        }
        fixProteinName(nameA);
        fixProteinName(nameB);
        if (_AddPairByName(group, nameA, nameB) && _AddPairByName(group, nameB, nameA)) ++connections;
    }
    printf("ReadEdgeList: %s -> %u connections (group %u)\n", path.c_str(), connections, group);
    if (diagnostics.warnings() > 0) {
        // Columns after the second are allowed, so only fewer tell of another kind of file.
        std::string guess = guessFromColumns(std::min(shapes.usualWords(), 2u), 2);
        diagnostics.summary("%u of %u lines skipped%s", diagnostics.warnings(), edgeLines, withGuess(guess).c_str());
    }
    return true;
}
