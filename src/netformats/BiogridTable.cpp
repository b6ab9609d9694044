#include "netformats/BiogridTable.h"

#include <algorithm>
#include <cctype>

namespace {

// Header names compare without case and without the header's leading '#'.
std::string columnKey(std::string_view name) {
    if (!name.empty() && name.front() == '#') name.remove_prefix(1);
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return key;
}

// The first column of any of the names, or npos.
size_t findColumn(const std::vector<std::string_view>& header, std::initializer_list<const char*> names) {
    for (const char* name : names)
        for (size_t column = 0; column < header.size(); ++column)
            if (columnKey(header[column]) == name) return column;
    return std::string_view::npos;
}

const char* idColumnName(BiogridId id) {
    switch (id) {
    case BiogridId::kSymbol: return "official symbol interactor";
    case BiogridId::kSwissProt: return "swiss-prot accessions interactor";
    case BiogridId::kEntrez: break;
    }
    return "entrez gene interactor";
}

}  // namespace

bool BiogridTable::recognises(const std::vector<std::string_view>& header) {
    return header.size() > 1 && columnKey(header[0]) == "biogrid interaction id";
}

std::unique_ptr<InteractionTable> BiogridTable::fromHeader(const std::vector<std::string_view>& header,
                                                           const NetReadOptions& options, std::string& fault) {
    std::unique_ptr<BiogridTable> table(new BiogridTable);
    table->_options = options;
    table->_tab3 = findColumn(header, {"swiss-prot accessions interactor a"}) != std::string_view::npos;
    const std::string idColumn = idColumnName(options.biogridId);
    table->_nameA = findColumn(header, {(idColumn + " a").c_str()});
    table->_nameB = findColumn(header, {(idColumn + " b").c_str()});
    table->_systemType = findColumn(header, {"experimental system type"});
    // TAB 2.0 names the organism columns without "ID".
    table->_organismA = findColumn(header, {"organism id interactor a", "organism interactor a"});
    table->_organismB = findColumn(header, {"organism id interactor b", "organism interactor b"});
    const std::pair<size_t, std::string> needed[] = {
        {table->_nameA, idColumn + " A"},
        {table->_nameB, idColumn + " B"},
        {table->_systemType, "Experimental System Type"},
        {table->_organismA, "Organism ID Interactor A"},
        {table->_organismB, "Organism ID Interactor B"},
    };
    for (const auto& column : needed)
        if (column.first == std::string_view::npos) {
            fault = "the BioGRID header has no column '" + column.second + "'";
            return nullptr;
        }
    table->_lastColumn = std::max({table->_nameA, table->_nameB, table->_systemType, table->_organismA,
                                   table->_organismB});
    return table;
}

std::string BiogridTable::describe() const {
    std::string text = _tab3 ? "BioGRID TAB 3.0" : "BioGRID TAB 2.0";
    switch (_options.biogridId) {
    case BiogridId::kEntrez: return text + ", Entrez Gene ids";
    case BiogridId::kSymbol: return text + ", official symbols";
    case BiogridId::kSwissProt: return text + ", SWISS-PROT accessions";
    }
    return text;
}

const char* BiogridTable::otherKind() const {
    return _options.interactions == InteractionKind::kGenetic ? "physical" : "genetic";
}

RowFate BiogridTable::read(const std::string& line, std::string& nameA, std::string& nameB, std::string& why) const {
    const std::vector<std::string_view> fields = tabFields(line);
    if (fields.size() <= _lastColumn) {
        why = "expected at least " + std::to_string(_lastColumn + 1) + " tab-separated columns, found " +
              std::to_string(fields.size());
        return RowFate::kMalformed;
    }
    const std::string_view kind = fields[_systemType];
    if ((_options.interactions == InteractionKind::kPhysical && kind != "physical") ||
        (_options.interactions == InteractionKind::kGenetic && kind != "genetic"))
        return RowFate::kOtherKind;
    if (!_options.keepInterspecies && fields[_organismA] != fields[_organismB]) return RowFate::kInterspecies;
    const std::string_view first = firstListEntry(fields[_nameA]);
    const std::string_view second = firstListEntry(fields[_nameB]);
    if (first.empty() || second.empty()) return RowFate::kNoIdentifier;
    nameA.assign(first);
    nameB.assign(second);
    return RowFate::kLink;
}
