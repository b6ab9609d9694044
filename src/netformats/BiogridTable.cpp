/*
 * Reads BioGRID rows by column positions that are looked up once from the header. recognises tests
 * the first header field, fromHeader resolves the columns the options call for or reports the
 * first one missing, and read then applies those positions to each row. A row is filtered by kind
 * and organism before its identifiers are looked at. After fromHeader the table does not change,
 * so rows can be read in any order.
 */
#include "netformats/BiogridTable.h"

#include <algorithm>
#include <cctype>

namespace {

// Header names compare without case and without the header's leading '#'.
std::string columnKey(std::string_view name) {
    // One '#' at most is removed: "#BioGRID Interaction ID" becomes "biogrid interaction id".
    if (!name.empty() && name.front() == '#') name.remove_prefix(1);
    std::string key(name);
    // The unsigned char parameter matters, as tolower is undefined for negative char values, which
    // bytes above 127 can be.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return key;
}

// The first column of any of the names, or npos.
size_t findColumn(const std::vector<std::string_view>& header, std::initializer_list<const char*> names) {
    // The names are tried in order over the whole header, so an earlier name wins even when a
    // later one stands further left.
    for (const char* name : names)
        for (size_t column = 0; column < header.size(); ++column)
            if (columnKey(header[column]) == columnKey(name)) return column;
    return std::string_view::npos;
}

// Gives the name without its final " A" or " B", which fromHeader adds for each side.
const char* idColumnName(BiogridId id) {
    switch (id) {
    case BiogridId::kSymbol: return "Official Symbol Interactor";
    case BiogridId::kSwissProt: return "SWISS-PROT Accessions Interactor";
    case BiogridId::kEntrez: break;
    }
    return "Entrez Gene Interactor";
}

}  // namespace

bool BiogridTable::recognises(const std::vector<std::string_view>& header) {
    return header.size() > 1 && columnKey(header[0]) == columnKey("BioGRID Interaction ID");
}

std::unique_ptr<InteractionTable> BiogridTable::fromHeader(const std::vector<std::string_view>& header,
                                                           const NetReadOptions& options, std::string& fault) {
    std::unique_ptr<BiogridTable> table(new BiogridTable);
    table->_options = options;
    // The SWISS-PROT column is what tells 3.0 from 2.0 here; it affects only the wording of
    // describe.
    table->_tab3 = findColumn(header, {"SWISS-PROT Accessions Interactor A"}) != std::string_view::npos;
    const std::string idColumn = idColumnName(options.biogridId);
    // The small "a" is enough because columnKey folds case. The joined string lives until the call
    // ends, so the pointer stays valid during the search.
    table->_nameA = findColumn(header, {(idColumn + " a").c_str()});
    table->_nameB = findColumn(header, {(idColumn + " b").c_str()});
    table->_systemType = findColumn(header, {"Experimental System Type"});
    // TAB 2.0 names the organism columns without "ID".
    table->_organismA = findColumn(header, {"Organism ID Interactor A", "Organism Interactor A"});
    table->_organismB = findColumn(header, {"Organism ID Interactor B", "Organism Interactor B"});
    // The names here are for the message, in the header's own case. Asking for SWISS-PROT ids in a
    // file without those columns fails at the first entry.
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
    // The highest position needed lets read check a row's length once, before it indexes any
    // field.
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

// Names what read rejects as kOtherKind: genetic rows when physical ones are wanted, and the
// reverse. When all kinds are taken, read never returns that fate.
const char* BiogridTable::otherKind() const {
    return _options.interactions == InteractionKind::kGenetic ? "physical" : "genetic";
}

RowFate BiogridTable::read(const std::string& line, std::string& nameA, std::string& nameB, std::string& why) const {
    const std::vector<std::string_view> fields = tabFields(line);
    // If the last needed column is 16, counted from zero, a row must have at least 17 fields;
    // columns further right may be absent.
    if (fields.size() <= _lastColumn) {
        why = "expected at least " + std::to_string(_lastColumn + 1) + " tab-separated columns, found " +
              std::to_string(fields.size());
        return RowFate::kMalformed;
    }
    // The tests run in a fixed order and the first to fail names the fate, so a genetic row
    // between two species counts as kOtherKind when only physical ones are wanted. The comparison
    // is exact, including case.
    const std::string_view kind = fields[_systemType];
    if ((_options.interactions == InteractionKind::kPhysical && kind != "physical") ||
        (_options.interactions == InteractionKind::kGenetic && kind != "genetic"))
        return RowFate::kOtherKind;
    if (!_options.keepInterspecies && fields[_organismA] != fields[_organismB]) return RowFate::kInterspecies;
    // A list such as "P1|P2" gives only "P1"; "-" and an empty field give no identifier.
    const std::string_view first = firstListEntry(fields[_nameA]);
    const std::string_view second = firstListEntry(fields[_nameB]);
    if (first.empty() || second.empty()) return RowFate::kNoIdentifier;
    // The views point into line, so the names are copied out. They are written only for a link and
    // keep their old content on every other fate.
    nameA.assign(first);
    nameB.assign(second);
    return RowFate::kLink;
}
