/*
 * Chooses the reader for a network file from its first line, and holds the field splitting that
 * tab-separated formats share. Each format is asked in turn whether it recognises the line, and
 * the first to accept decides the outcome, even if it then fails with a fault.
 */
#include "netformats/InteractionTable.h"

#include "netformats/BiogridTable.h"
#include "netformats/MitabTable.h"
#include "netformats/StringLinksTable.h"

std::unique_ptr<InteractionTable> interactionTableFor(const std::string& firstLine, const NetReadOptions& options,
                                                      std::string& fault) {
    // Clearing first lets the caller tell the two null results apart: an empty fault means no
    // format matched.
    fault.clear();
    const std::vector<std::string_view> fields = tabFields(firstLine);
    if (BiogridTable::recognises(fields)) return BiogridTable::fromHeader(fields, options, fault);
    if (MitabTable::recognises(fields)) return std::make_unique<MitabTable>(fields, options);
    if (StringLinksTable::recognises(firstLine)) return StringLinksTable::fromHeader(firstLine, options, fault);
    return nullptr;
}

// The fields are views into line, so line must outlive them and stay unchanged. Empty fields are
// kept, so positions hold: "a\t\tb" gives three, and an empty line gives one empty field.
std::vector<std::string_view> tabFields(const std::string& line) {
    std::string_view rest(line);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.remove_suffix(1);
    std::vector<std::string_view> fields;
    for (;;) {
        const size_t tab = rest.find('\t');
        fields.push_back(rest.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        rest.remove_prefix(tab + 1);
    }
}

std::string_view firstListEntry(std::string_view list) {
    const std::string_view first = list.substr(0, list.find('|'));
    return first == "-" ? std::string_view() : first;
}
