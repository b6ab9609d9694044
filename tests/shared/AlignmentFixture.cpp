/*
 * Turns network, BLAST and similarity texts into fully precalculated alignment data. load() writes
 * them to a scratch directory, reads them and applies the settings, printing the captured console
 * text only on failure. Settings have to be changed before load(), which checks them, and
 * mappingOf() needs the proteins that it loads.
 */
#include "AlignmentFixture.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

std::map<unsigned, uint32_t> nonZeroCounts(const GEDInfo& info) {
    std::map<unsigned, uint32_t> counts;
    for (unsigned k = 0; k < kGEDTallies; ++k)
        if (info.counts[k] != 0)
            counts[k] = info.counts[k];
    return counts;
}

AlignmentFixture::AlignmentFixture() : proteins(settings), data(settings) {
    // Connectivity work files would outlive the scratch directory's purpose.
    settings.noWorkfiles = 1;
}

bool AlignmentFixture::load(const std::string& sifGroup0, const std::string& sifGroup1,
                            const std::string& blastMatrix, const std::string& similarities) {
    testsupport::ScopedTempDir dir;
    testsupport::writeFile(dir.file("group0.sif"), sifGroup0);
    testsupport::writeFile(dir.file("group1.sif"), sifGroup1);
    testsupport::writeFile(dir.file("pairs.blast"), blastMatrix);
    // Without similarities seqSimFile stays as it was. The BLAST file is written even when empty,
    // but then not read.
    if (!similarities.empty()) {
        testsupport::writeFile(dir.file("pairs.seqsim"), similarities);
        settings.seqSimFile = dir.file("pairs.seqsim");
        settings.seqSimGroup = 0;
    }
    testing::internal::CaptureStdout();
    data.proteins = &proteins;
    // The order matters: networks come before the BLAST pairs that refer to their proteins, and
    // the first failure stops the chain.
    const bool ok = proteins.ReadNetworkSIF(dir.file("group0.sif"), 0) &&
                    proteins.ReadNetworkSIF(dir.file("group1.sif"), 1) &&
                    (blastMatrix.empty() || proteins.ReadBLASTMatrix(dir.file("pairs.blast"), false)) &&
                    settings.CheckAndApply() && proteins.Prepare() && data.Precalc();
    const std::string output = testing::internal::GetCapturedStdout();
    if (!ok)
        printf("%s", output.c_str());
    return ok;
}

NodeMapping AlignmentFixture::mappingOf(const std::vector<std::string>& names) {
    NodeMapping mapping;
    for (const std::string& name : names) {
        const ProteinNode* node = name.empty() ? nullptr : proteins.Get(varGroup(), name, false);
        // An empty or unknown name becomes id 0, so {"A", ""} gives the id of A followed by 0.
        mapping.ids.push_back(node ? node->id : 0);
    }
    return mapping;
}
