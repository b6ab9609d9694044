#pragma once
// BioGRID's TAB 3.0 (and TAB 2.0) interaction files: a "#BioGRID
// Interaction ID" header naming tab-separated columns, one interaction per
// row. Columns are found by their header names, so their order may change.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "netformats/InteractionTable.h"

class BiogridTable : public InteractionTable {
public:
    static bool recognises(const std::vector<std::string_view>& header);
    // Null, with fault set, when a column the options need is missing.
    static std::unique_ptr<InteractionTable> fromHeader(const std::vector<std::string_view>& header,
                                                        const NetReadOptions& options, std::string& fault);

    std::string describe() const override;
    const char* otherKind() const override;
    RowFate read(const std::string& line, std::string& nameA, std::string& nameB, std::string& why) const override;

private:
    BiogridTable() = default;

    NetReadOptions _options;
    bool _tab3 = false;
    size_t _nameA = 0, _nameB = 0;
    size_t _systemType = 0;
    size_t _organismA = 0, _organismB = 0;
    size_t _lastColumn = 0;
};
