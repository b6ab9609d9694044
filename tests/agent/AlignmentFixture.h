#pragma once
// The tables of a run built from two tiny SIF networks, the way a run builds
// them: read, check the settings, prepare, precalculate.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/GEDInfo.h"
#include "precalc/NodeMapping.h"
#include "support/PreparedNetworks.h"

class AlignmentFixture : public PreparedNetworks {
public:
    // Loads the SIF texts into groups 0 and 1 (and a BLAST matrix text, which
    // can add nodes without links, and a similarity file text, group 0
    // first), applies `settings` (adjust them before) and precalculates in a
    // scratch directory. The console output is swallowed, and printed only
    // when a step fails.
    bool load(const std::string& sifGroup0, const std::string& sifGroup1, const std::string& blastMatrix = "",
              const std::string& similarities = "");

    unsigned varGroup() const { return settings.varGroup; }
    unsigned refGroup() const { return 1 - settings.varGroup; }

    // A variable-group mapping with the named node at each position ("" for an
    // empty position). REQUIRES: every name is a variable-group node.
    NodeMapping mappingOf(const std::vector<std::string>& names);
};

// The tallies that are not 0, by index; readable in failure messages.
std::map<unsigned, uint32_t> nonZeroCounts(const GEDInfo& info);
