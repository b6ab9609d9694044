/*
 * Reads a plain list of protein pairs into one group, storing a pair as two directed links. The
 * first line is tested against the known database tables before anything is added; then the stream
 * goes back to the start, and lines with a single word are warned about and skipped without
 * failing the read.
 */
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/LineShapes.h"
#include "input/ProteinHolder.h"
#include "netformats/InteractionTable.h"

bool ProteinHolder::ReadNetworkEdgeList(const std::string& path, unsigned group) {
    TextInputStream in;
    if (!openTextInput("ReadEdgeList", path, in, stderr, "ReadEdgeList ERROR: File not found: ")) return false;
    // A database file's first two columns are no proteins (BioGRID's are an
    // interaction id and an Entrez id): reading them would make another network.
    std::string firstLine, fault;
    std::getline(in, firstLine);
    const std::unique_ptr<InteractionTable> table = interactionTableFor(firstLine, NetReadOptions(), fault);
    if (table || !fault.empty()) {
        fprintf(stderr, "ReadEdgeList: %s:1: a database network file (%s), not an edge list: read it with --net\n",
                path.c_str(), table ? table->describe().c_str() : fault.c_str());
        return false;
    }
    // The first line was used up by the test but may be an edge, so reading restarts and line
    // numbers begin at 1.
    in.rewind();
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
        // The reverse link is tried once the first call has succeeded, and the pair counts when
        // both did.
        if (_AddPairByName(group, nameA, nameB) && _AddPairByName(group, nameB, nameA)) ++connections;
    }
    printf("ReadEdgeList: %s -> %u connections (group %u)\n", path.c_str(), connections, group);
    // With 5 usual columns the minimum is 2, as expected, so no guess is added; with 1 the message
    // ends in a guess.
    if (diagnostics.warnings() > 0) {
        // Columns after the second are allowed, so only fewer tell of another kind of file.
        std::string guess = guessFromColumns(std::min(shapes.usualWords(), 2u), 2);
        diagnostics.summary("%u of %u lines skipped%s", diagnostics.warnings(), edgeLines, withGuess(guess).c_str());
    }
    return true;
}
