#pragma once
// STRING's protein.links files, plain, .detailed and .full: a header
// "protein1 protein2 ... combined_score", then one scored link per line,
// words separated by blanks, proteins named "9606.ENSP00000000233"
// (organism, dot, protein).
#include <memory>
#include <string>

#include "netformats/InteractionTable.h"

class StringLinksTable : public InteractionTable {
public:
    static bool recognises(const std::string& firstLine);
    // Null, with fault set, when the header has no combined_score.
    static std::unique_ptr<InteractionTable> fromHeader(const std::string& header, const NetReadOptions& options,
                                                        std::string& fault);

    std::string describe() const override;
    RowFate read(const std::string& line, std::string& nameA, std::string& nameB, std::string& why) const override;

private:
    StringLinksTable(const NetReadOptions& options, size_t scoreColumn, size_t columns);

    NetReadOptions _options;
    size_t _scoreColumn;
    size_t _columns;
};
