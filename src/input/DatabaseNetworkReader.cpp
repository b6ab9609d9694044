/*
 * Reads an interaction table exported by a database into one group's network. The first line
 * decides the path: a fault ends the read, an unrecognised line hands the file over to
 * ReadNetworkEdgeList, and otherwise the table's read method turns rows into two names. Usable
 * rows become links in both directions, and a RowTally sorts the rest for the closing message.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/ProteinHolder.h"
#include "netformats/InteractionTable.h"

namespace {

// What became of the rows of one file.
struct RowTally {
    unsigned rows = 0;
    unsigned connections = 0;
    unsigned duplicates = 0;
    unsigned selfInteractions = 0;
    unsigned dropped[6] = {0, 0, 0, 0, 0, 0};  // by RowFate; kLink unused

    unsigned droppedRows() const {
        unsigned total = 0;
        for (unsigned count : dropped) total += count;
        return total;
    }
};

// "35 dropped (30 genetic, 5 between two organisms)", or "none dropped".
std::string describeDropped(const RowTally& tally, const InteractionTable& table) {
    if (tally.droppedRows() == 0) return "none dropped";
    const std::pair<RowFate, std::string> reasons[] = {
        {RowFate::kOtherKind, table.otherKind()},
        {RowFate::kInterspecies, "between two organisms"},
        {RowFate::kBelowMinScore, "under the minimum score"},
        {RowFate::kNoIdentifier, "without an identifier"},
        {RowFate::kMalformed, "malformed"},
    };
    std::string parts;
    for (const auto& reason : reasons) {
        const unsigned count = tally.dropped[size_t(reason.first)];
        if (count == 0) continue;
        parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " " + reason.second;
    }
    return std::to_string(tally.droppedRows()) + " dropped (" + parts + ")";
}

}  // namespace

bool ProteinHolder::ReadDatabaseNetwork(const std::string& path, unsigned group, const NetReadOptions& options) {
    TextInputStream in;
    if (!openTextInput("ReadNet", path, in, stderr, "ReadNet ERROR: File not found: ")) return false;
    std::string firstLine;
    std::getline(in, firstLine);
    std::string fault;
    const std::unique_ptr<InteractionTable> table = interactionTableFor(firstLine, options, fault);
    if (!fault.empty()) {
        fprintf(stderr, "ReadNet: %s:1: %s, not read\n", path.c_str(), fault.c_str());
        return false;
    }
    if (!table) {
        in.close();
        printf("ReadNet: %s: no database header or columns, read as an edge list\n", path.c_str());
        return ReadNetworkEdgeList(path, group);
    }
    InputDiagnostics diagnostics("ReadNet", path);
    RowTally tally;
    std::string nameA, nameB, why;
    auto readRow = [&](const std::string& line, unsigned lineNumber) {
        ++tally.rows;
        const RowFate fate = table->read(line, nameA, nameB, why);
        if (fate != RowFate::kLink) {
            ++tally.dropped[size_t(fate)];
            if (fate == RowFate::kMalformed) diagnostics.warn(lineNumber, "%s, skipped", why.c_str());
            return;
        }
        fixProteinName(nameA);
        fixProteinName(nameB);
        // Compared after fixProteinName, so two spellings that it makes equal count as one
        // protein. The protein still gets its node, though no link.
        if (nameA == nameB) {
            // Counted here rather than reported row by row: databases list many.
            Get(group, nameA, true);
            ++tally.selfInteractions;
            return;
        }
        ProteinNode* a = Get(group, nameA, false);
        ProteinNode* b = Get(group, nameB, false);
        // Both directions have to exist for a duplicate, so a link known one way is completed
        // below and counted as a connection. Links loaded earlier into the same group count here
        // too.
        if (a && b && a->successors.count(b) && b->successors.count(a)) {
            ++tally.duplicates;
            return;
        }
        _AddPairByName(group, nameA, nameB);
        _AddPairByName(group, nameB, nameA);
        ++tally.connections;
    };
    unsigned lineNumber = 1;
    // The first line is already taken from the stream; without a header it is data and would
    // otherwise be lost.
    if (!table->hasHeader()) readRow(firstLine, lineNumber);
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // A carriage return counts as blank, so empty lines with Windows line ends are skipped
        // too. Skipped lines advance the line number but not the row count.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') continue;
        readRow(line, lineNumber);
    }
    printf("ReadNet: %s -> %u connections (group %u): %s; %u rows, %u duplicates, %u self-interactions, %s\n",
           path.c_str(), tally.connections, group, table->describe().c_str(), tally.rows, tally.duplicates,
           tally.selfInteractions, describeDropped(tally, *table).c_str());
    return true;
}
