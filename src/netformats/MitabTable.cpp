/*
 * Reads MITAB rows, where columns are found by fixed position and each field may be a
 * "|"-separated list of "database:value" entries. Recognition accepts either a header or a first
 * row of the right shape, and the constructor records which it was so that the caller knows
 * whether that line is data. read checks the width, compares the organisms, then names each
 * protein through mitabProteinName, which prefers UniProtKB so that rows from different sources
 * agree on names where they can.
 */
#include "netformats/MitabTable.h"

#include <algorithm>
#include <cctype>

namespace {

const size_t kMitabColumns = 15;
// Zero-based columns of the first 15, which every version shares.
const size_t kIdA = 0, kIdB = 1, kAltA = 2, kAltB = 3, kTaxonA = 9, kTaxonB = 10;

// A text shorter than start simply compares unequal.
bool startsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

std::string lowered(std::string_view text) {
    std::string low(text);
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return low;
}

// "uniprotkb:P12345" gives "P12345"; quotes around it and a "(text)" after
// it are dropped.
std::string_view accessionOf(std::string_view entry) {
    // Only the first colon splits off the database, so an accession may hold colons itself.
    const size_t colon = entry.find(':');
    std::string_view accession = colon == std::string_view::npos ? entry : entry.substr(colon + 1);
    if (accession.size() >= 2 && accession.front() == '"') {
        // Quotes are handled before the bracket, since quoted text may contain one. In
        // psi-mi:"MI:0326"(protein) the part after the first colon starts with a quote, and the
        // result is MI:0326.
        const size_t close = accession.find('"', 1);
        if (close != std::string_view::npos) return accession.substr(1, close - 1);
    }
    const size_t text = accession.find('(');
    return text == std::string_view::npos ? accession : accession.substr(0, text);
}

// The first "uniprotkb:" entry of the "|"-separated list, or empty.
std::string_view firstUniprot(std::string_view list) {
    while (!list.empty()) {
        const size_t bar = list.find('|');
        const std::string_view entry = list.substr(0, bar);
        // "uniprotkb:" is 10 characters long, so only that much is lowered for the comparison; the
        // accession comes from the original entry and keeps its case.
        if (startsWith(lowered(entry.substr(0, 10)), "uniprotkb:")) return accessionOf(entry);
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
    return {};
}

}  // namespace

// A header is known by "interactor a" in its first field, or by a leading '#' together with "id"
// and full width. The width test keeps a short comment line from passing as a header.
bool MitabTable::isHeader(const std::vector<std::string_view>& firstLine) {
    if (firstLine.empty()) return false;
    const std::string first = lowered(firstLine[0]);
    return first.find("interactor a") != std::string::npos || first.find("interactor_a") != std::string::npos ||
           (startsWith(first, "#") && first.find("id") != std::string::npos && firstLine.size() >= kMitabColumns);
}

bool MitabTable::recognises(const std::vector<std::string_view>& firstLine) {
    if (firstLine.size() < kMitabColumns) return false;
    if (isHeader(firstLine)) return true;
    // Without a header the shape of four fields must do. "-" is accepted in each, because MITAB
    // writes it for an absent value.
    auto identifier = [](std::string_view field) { return field == "-" || field.find(':') != std::string_view::npos; };
    auto organism = [](std::string_view field) { return field == "-" || startsWith(field, "taxid:"); };
    return identifier(firstLine[kIdA]) && identifier(firstLine[kIdB]) && organism(firstLine[kTaxonA]) &&
           organism(firstLine[kTaxonB]);
}

MitabTable::MitabTable(const std::vector<std::string_view>& firstLine, const NetReadOptions& options)
    : _options(options), _hasHeader(isHeader(firstLine)), _columns(firstLine.size()) {}

std::string MitabTable::describe() const {
    // Widths of 42 and more read as 2.7, 36 to 41 as 2.6 and exactly 15 as 2.5. A width between 16
    // and 35 fits none, so no version is named.
    const char* version = _columns >= 42 ? " 2.7" : _columns >= 36 ? " 2.6" : _columns == kMitabColumns ? " 2.5" : "";
    return std::string("PSI-MI TAB") + version + ", UniProtKB accessions where given";
}

RowFate MitabTable::read(const std::string& line, std::string& nameA, std::string& nameB, std::string& why) const {
    const std::vector<std::string_view> fields = tabFields(line);
    if (fields.size() < kMitabColumns) {
        why = "expected at least 15 tab-separated columns, found " + std::to_string(fields.size());
        return RowFate::kMalformed;
    }
    const std::string_view taxonA = mitabTaxon(fields[kTaxonA]);
    const std::string_view taxonB = mitabTaxon(fields[kTaxonB]);
    // An unknown organism on either side does not make a row interspecies; only two known,
    // different numbers do.
    if (!_options.keepInterspecies && !taxonA.empty() && !taxonB.empty() && taxonA != taxonB)
        return RowFate::kInterspecies;
    nameA = mitabProteinName(fields[kIdA], fields[kAltA]);
    nameB = mitabProteinName(fields[kIdB], fields[kAltB]);
    return nameA.empty() || nameB.empty() ? RowFate::kNoIdentifier : RowFate::kLink;
}

// The order is identifiers, alternatives, then whatever comes first among the identifiers. With
// "entrez gene/locuslink:672" and an alternative "uniprotkb:P38398" the name is P38398; without
// that alternative it is 672.
std::string mitabProteinName(std::string_view identifiers, std::string_view alternatives) {
    std::string_view name = firstUniprot(identifiers);
    if (name.empty()) name = firstUniprot(alternatives);
    if (name.empty()) {
        const std::string_view first = firstListEntry(identifiers);
        if (!first.empty()) name = accessionOf(first);
    }
    return std::string(name);
}

// Only the first entry is read. Dropping the bracketed name lets "taxid:9606(human)" and
// "taxid:9606(Homo sapiens)" compare equal as 9606. The result is a view into the argument's text.
std::string_view mitabTaxon(std::string_view organisms) {
    const std::string_view first = firstListEntry(organisms);
    if (!startsWith(first, "taxid:")) return {};
    const std::string_view number = first.substr(6);
    return number.substr(0, number.find('('));
}
