/*
 * Reduces an identifier from a sequence search to the single name used for lookups. It walks the
 * tag and value fields from the left, steps over "gi" pairs and returns the field after the first
 * known database tag; everything else falls back to fixProteinName on the whole identifier.
 */
#include "input/SearchIdentifier.h"


#include "base/StringUtils.h"

namespace tolvar {

namespace {

// The FASTA tags whose next field is the accession; "gi" numbers are left
// behind for the tag that follows them.
bool isAccessionTag(const std::string& tag) {
    static const char* const kTags[] = {"sp", "tr", "ref", "gb", "emb", "dbj", "pir", "prf", "pdb", "lcl"};
    for (const char* known : kTags)
        if (tag == known) return true;
    return false;
}

}  // namespace

std::string searchAccession(const std::string& identifier) {
    size_t start = 0;
    for (;;) {
        const size_t bar = identifier.find('|', start);
        if (bar == std::string::npos) break;
        const std::string tag = identifier.substr(start, bar - start);
        if (tag == "gi") {
            const size_t next = identifier.find('|', bar + 1);
            if (next == std::string::npos) break;
            // In "gi|4507|ref|NP_000001.1|" the second bar is at 7, so the scan resumes at 8 and
            // finds the tag "ref".
            start = next + 1;
            continue;
        }
        if (!isAccessionTag(tag)) break;
        const size_t end = identifier.find('|', bar + 1);
        // Without a closing bar the rest of the text is taken. In "sp|P12345|X_HUMAN" the bars are
        // at 2 and 9, which gives 9 - 2 - 1 = 6 characters.
        std::string accession = identifier.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
        if (!accession.empty()) return accession;
        break;
    }
    std::string name = identifier;
    fixProteinName(name);
    return name;
}

}  // namespace tolvar
