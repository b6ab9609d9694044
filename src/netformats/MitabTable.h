#pragma once
// PSI-MI TAB 2.5 to 2.7 (MITAB), as IntAct, MINT and BioGRID export it: 15,
// 36 or 42 tab-separated columns, identifiers written "database:accession",
// organisms "taxid:9606(human)". The header line is optional.
#include <string>
#include <string_view>
#include <vector>

#include "netformats/InteractionTable.h"

class MitabTable : public InteractionTable {
public:
    // A header whose first column names interactor A, or a row of at least
    // 15 columns whose identifier and organism columns have MITAB's form.
    static bool recognises(const std::vector<std::string_view>& firstLine);
    MitabTable(const std::vector<std::string_view>& firstLine, const NetReadOptions& options);

    std::string describe() const override;
    bool hasHeader() const override { return _hasHeader; }
    RowFate read(const std::string& line, std::string& nameA, std::string& nameB, std::string& why) const override;

private:
    static bool isHeader(const std::vector<std::string_view>& firstLine);

    NetReadOptions _options;
    bool _hasHeader;
    size_t _columns;
};

// The protein's name from its identifier columns: the first UniProtKB
// accession of either, else the first identifier's accession; empty for "-".
std::string mitabProteinName(std::string_view identifiers, std::string_view alternatives);
// The taxon number of "taxid:9606(human)|...", empty when unknown.
std::string_view mitabTaxon(std::string_view organisms);
