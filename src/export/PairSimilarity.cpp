/*
 * Turns the run's stored pair scores into similarities indexed by group-0 id, swapping the two ids
 * for the lookup when group 1 is the variable one.
 */
#include "export/PairSimilarity.h"

#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"

std::vector<double> pairSimilarities(const DataHolder& data, const IdPairing& pairing) {
    std::vector<double> similarity;
    if (!data.pairScores().hasSimilarity()) return similarity;
    similarity.assign(pairing.size(), 0.0);
    const bool groupZeroVaries = data.settings().varGroup == 0;
    // Id 0 means no partner, so slot 0 keeps its 0.
    for (uint32_t id0 = 1; id0 < pairing.size(); ++id0) {
        const uint32_t id1 = pairing[id0];
        if (id1 == 0) continue;
        // The score is 1 - similarity, by variable id and reference id.
        similarity[id0] = 1.0 - (groupZeroVaries ? data.pairScores().seqSim(id0, id1) : data.pairScores().seqSim(id1, id0));
    }
    return similarity;
}
