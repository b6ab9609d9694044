/*
 * Turns the reading options into one comma-separated word and back, so they can be passed on as
 * text. The name tables serve both directions: toWord indexes them by enum value and fromWord
 * searches them for the index. fromWord is strict: each of the four keys must appear with a valid
 * value, and the object changes only if the whole word is good.
 */
#include "netformats/NetReadOptions.h"

#include <sstream>

#include "base/NumberWord.h"

namespace {

// The position of a name is its enum value, so these tables must keep the order of the enums; a
// name moved here would change its meaning.
const char* const kBiogridIds[] = {"entrez", "symbol", "swissprot"};
const char* const kInteractionKinds[] = {"physical", "genetic", "all"};

// Leaves value untouched when no name matches. The match is exact, so "Entrez" is not found.
template <typename Enum, size_t N>
bool enumFromName(const std::string& name, const char* const (&names)[N], Enum& value) {
    for (size_t index = 0; index < N; ++index)
        if (name == names[index]) {
            value = Enum(index);
            return true;
        }
    return false;
}

}  // namespace

bool biogridIdFromName(const std::string& name, BiogridId& id) { return enumFromName(name, kBiogridIds, id); }

bool interactionKindFromName(const std::string& name, InteractionKind& kind) {
    return enumFromName(name, kInteractionKinds, kind);
}

const char* biogridIdName(BiogridId id) { return kBiogridIds[size_t(id)]; }

const char* interactionKindName(InteractionKind kind) { return kInteractionKinds[size_t(kind)]; }

// The result looks like "biogrid-id=entrez,interactions=all,min-score=400,interspecies=drop". Keys
// and values must stay in step with what fromWord accepts.
std::string NetReadOptions::toWord() const {
    return std::string("biogrid-id=") + biogridIdName(biogridId) + ",interactions=" +
           interactionKindName(interactions) + ",min-score=" + std::to_string(minScore) +
           ",interspecies=" + (keepInterspecies ? "keep" : "drop");
}

bool NetReadOptions::fromWord(const std::string& word, std::string& fault) {
    // Parsing fills a separate object, so a fault halfway through leaves this one as it was.
    NetReadOptions read;
    bool seen[4] = {false, false, false, false};
    std::istringstream parts(word);
    // An empty word yields no parts at all and fails later as lacking an option. A key given twice
    // is accepted, and its last value counts.
    for (std::string part; std::getline(parts, part, ',');) {
        const size_t equals = part.find('=');
        // Without '=' the whole part becomes the key; the check below the branches then rejects
        // it, even if the key is a known one.
        const std::string key = part.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : part.substr(equals + 1);
        bool known = true;
        if (key == "biogrid-id") {
            known = biogridIdFromName(value, read.biogridId);
            seen[0] = true;
        } else if (key == "interactions") {
            known = interactionKindFromName(value, read.interactions);
            seen[1] = true;
        } else if (key == "min-score") {
            // The range is tested only after a successful read: 1000 passes, 1001 is refused.
            known = readNumberWord(value, read.minScore) == NumberWord::kRead && read.minScore <= 1000;
            seen[2] = true;
        } else if (key == "interspecies") {
            known = value == "keep" || value == "drop";
            read.keepInterspecies = value == "keep";
            seen[3] = true;
        } else {
            known = false;
        }
        if (!known || equals == std::string::npos) {
            fault = "'" + part + "' is no reading option";
            return false;
        }
    }
    // A missing key is an error rather than a silent default, so the word always states the full
    // set of options.
    for (bool given : seen)
        if (!given) {
            fault = "'" + word + "' lacks a reading option";
            return false;
        }
    *this = read;
    return true;
}
