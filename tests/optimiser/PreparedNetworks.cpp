/*
 * Runs the preparation steps in sequence on two generated networks and records in ok whether they
 * all succeeded, so a test must check ok before using the tables. The helpers generate ring
 * networks as text and plant agents with a chosen score and hash.
 */
#include "PreparedNetworks.h"

#include "shared/Agent.h"
#include "support/TestAccess.h"

PreparedNetworks::PreparedNetworks(const std::string& variableSif, const std::string& referenceSif,
                                   const std::function<void(UserSettings&)>& configure)
    : proteins(settings), data(settings) {
    settings.ApplyRunDefaults();
    settings.noWorkfiles = 1;
    settings.forceUndirectedEdges = 1;
    // Runs after the defaults, so its changes override them, and before CheckAndApply sees the
    // settings.
    if (configure)
        configure(settings);
    testsupport::writeFile(dir.file("variable.sif"), variableSif);
    testsupport::writeFile(dir.file("reference.sif"), referenceSif);
    proteins.SetGroupNames("V", "R");
    data.proteins = &proteins;
    // The chain stops at the first failure, so no later step runs on incomplete input.
    ok = proteins.ReadNetworkSIF(dir.file("variable.sif"), 0) && proteins.ReadNetworkSIF(dir.file("reference.sif"), 1) &&
         settings.CheckAndApply() && proteins.Prepare() && data.Precalc();
}

std::string ringSif(const std::string& prefix, unsigned count, unsigned chordStep) {
    std::string sif;
    auto link = [&](unsigned a, unsigned b) {
        sif += prefix + std::to_string(a) + " pp " + prefix + std::to_string(b) + "\n";
    };
    for (unsigned i = 0; i < count; ++i) {
        link(i, (i + 1) % count);
        // Steps 1 and count - 1 would only repeat ring links.
        if (chordStep > 1 && chordStep < count - 1)
            link(i, (i + chordStep) % count);
    }
    return sif;
}

Agent* addScoredAgent(AgentMgr& mgr, double score, uint8_t hashByte) {
    Agent* agent = mgr.newAgent();
    TestAccess::setFinalScore(*agent, score);
    TestAccess::mapping(*agent).hash[0] = hashByte;
    TestAccess::mapping(*agent).hash[1] = 0;
    TestAccess::mapping(*agent).hashValid = true;
    TestAccess::agents(mgr).push_back(agent);
    return agent;
}
