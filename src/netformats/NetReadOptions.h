#pragma once
// The choices a database network file is read with. They travel with the
// file into the state file, one word before its name, so a resumed run reads
// the same network whatever its own command line says.
#include <cstdint>
#include <string>

enum class BiogridId { kEntrez, kSymbol, kSwissProt };
enum class InteractionKind { kPhysical, kGenetic, kAll };

struct NetReadOptions {
    BiogridId biogridId = BiogridId::kEntrez;
    InteractionKind interactions = InteractionKind::kPhysical;
    uint32_t minScore = 700;  // of STRING's 1000: its "high confidence"
    bool keepInterspecies = false;

    // "biogrid-id=entrez,interactions=physical,min-score=700,interspecies=drop".
    std::string toWord() const;
    // Reads toWord's form; false, with fault set and the options as they
    // were, for anything else.
    bool fromWord(const std::string& word, std::string& fault);
};

// The option values as the command line and the state file spell them;
// false for an unknown word.
bool biogridIdFromName(const std::string& name, BiogridId& id);
bool interactionKindFromName(const std::string& name, InteractionKind& kind);
const char* biogridIdName(BiogridId id);
const char* interactionKindName(InteractionKind kind);
