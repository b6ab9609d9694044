#pragma once
// The tables of a run over two small SIF networks, built the way a run builds
// them: files in a scratch directory, readers, settings check, preparation,
// precalculation.
#include <functional>
#include <string>

#include "input/ProteinHolder.h"
#include "optimiser/AgentMgr.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"

class PreparedNetworks {
public:
    // `configure` may change settings before they are checked and applied.
    PreparedNetworks(const std::string& variableSif, const std::string& referenceSif,
                     const std::function<void(UserSettings&)>& configure = {});
    PreparedNetworks(const PreparedNetworks&) = delete;
    PreparedNetworks& operator=(const PreparedNetworks&) = delete;

    // Number of mapping positions, n(v) + n(r).
    unsigned positions() const { return unsigned(data.varMapping.size()); }

    testsupport::ScopedTempDir dir;
    UserSettings settings;
    ProteinHolder proteins;
    DataHolder data;
    bool ok = false;  // every step succeeded
};

// SIF text of a ring of `count` nodes named prefix0.., with a chord from every
// node to the one `chordStep` further on (no chords for 0).
std::string ringSif(const std::string& prefix, unsigned count, unsigned chordStep);

// Puts a new agent into the pool with its final score set and up to date and
// a valid hash whose first stored byte is `hashByte`.
Agent* addScoredAgent(AgentMgr& mgr, double score, uint8_t hashByte = 0);
