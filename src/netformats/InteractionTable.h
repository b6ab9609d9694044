#pragma once
// The rows of a database network file (BioGRID TAB, PSI-MI TAB, STRING
// links) as pairs of protein names, with the reason for every row that
// gives none. Knows nothing of networks: the caller links the pairs.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "netformats/NetReadOptions.h"

enum class RowFate {
    kLink,           // the row links two proteins
    kMalformed,      // too few columns or a score that is no number
    kNoIdentifier,   // a protein without the identifier asked for
    kOtherKind,      // an interaction of a kind not asked for (genetic, say)
    kInterspecies,   // between proteins of two organisms
    kBelowMinScore,  // under the confidence cut
};

class InteractionTable {
public:
    virtual ~InteractionTable() = default;

    // The format and the identifiers taken, for the reader's summary line:
    // "BioGRID TAB 3.0, Entrez Gene ids".
    virtual std::string describe() const = 0;
    // The interactions kOtherKind stands for ("genetic").
    virtual const char* otherKind() const { return "other"; }
    // Whether the file's first line names the columns; otherwise it is a row.
    virtual bool hasHeader() const { return true; }
    // On kLink, nameA and nameB hold the proteins; on kMalformed, why says
    // what is wrong for a warning.
    virtual RowFate read(const std::string& line, std::string& nameA, std::string& nameB, std::string& why) const = 0;
};

// The table for the file whose first line is given, or null when the line
// is none of the formats (an edge list, then). A header that is recognised
// but lacks a column the options need leaves null with fault set.
std::unique_ptr<InteractionTable> interactionTableFor(const std::string& firstLine, const NetReadOptions& options,
                                                      std::string& fault);

// The tab-separated fields of a line, a carriage return at its end dropped.
std::vector<std::string_view> tabFields(const std::string& line);
// The first entry of a "|"-separated list, or empty for "-" and "".
std::string_view firstListEntry(std::string_view list);
