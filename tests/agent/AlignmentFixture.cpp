/*
 * Builds a run's tables from SIF, BLAST and similarity texts held in strings; load has to succeed
 * before mappingOf is called, because mappingOf looks its names up in the proteins that load read.
 */
#include "AlignmentFixture.h"

#include <cstdio>

#include "support/TestSupport.h"

std::map<unsigned, uint32_t> nonZeroCounts(const GEDInfo& info) {
    std::map<unsigned, uint32_t> counts;
    for (unsigned k = 0; k < kGEDTallies; ++k)
        if (info.counts[k] != 0)
            counts[k] = info.counts[k];
    return counts;
}

bool AlignmentFixture::load(const std::string& sifGroup0, const std::string& sifGroup1,
                            const std::string& blastMatrix, const std::string& similarities) {
    testsupport::ScopedTempDir dir;
    addSif(0, sifGroup0);
    addSif(1, sifGroup1);
    if (!blastMatrix.empty()) addBlast(blastMatrix);
    if (!similarities.empty()) addSimilarities(0, similarities);
    const bool loaded = prepareAndPrecalc();
    if (!loaded) printf("%s", output.c_str());
    return loaded;
}

NodeMapping AlignmentFixture::mappingOf(const std::vector<std::string>& names) {
    NodeMapping mapping;
    for (const std::string& name : names) {
        const ProteinNode* node = name.empty() ? nullptr : proteins.Get(varGroup(), name, false);
        // Node ids start at 1, so 0 can mark an empty position; a name without a node gives 0 too.
        mapping.ids.push_back(node ? node->id : 0);
    }
    return mapping;
}
