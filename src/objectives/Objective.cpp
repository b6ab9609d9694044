/*
 * Turns the figures of a mapping into the cost to minimise. The constructor picks G1 from the
 * sizes of both networks and sets up the pairing rule for it and the link counter for the other
 * group. topologyValue and cost then work on counts the caller supplies, while the similarity
 * methods read the pair table.
 */
#include "objectives/Objective.h"

#include "input/G1Group.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"

Objective::Objective(const DataHolder& holder)
    : _holder(&holder),
      _id(holder.settings().objective),
      _seqWeight(holder.settings().objectiveSeqWeight),
      _nullValue(holder.settings().pairNullValue) {
    tolvar::NetworkSize sizes[2];
    for (unsigned g = 0; g < 2; ++g)
        sizes[g] = {holder.maxNodeId(g), holder.neighborIds(g).size() / 2};
    // Halved sizes go in above because neighbour lists hold a link once from each end: 10 entries
    // are 5 links.
    const unsigned g1 = tolvar::g1Group(sizes[0], sizes[1]);
    _g1Links = uint32_t(sizes[g1].links);
    _g1Proteins = uint32_t(sizes[g1].proteins);
    const bool g1IsVariable = g1 == holder.settings().varGroup;
    _pairing = G1Pairing(holder, g1IsVariable);
    _induced = InducedLinks(holder, !g1IsVariable);
}

bool Objective::knowsSimilarity() const { return _holder && _holder->pairScores().hasSimilarity(); }

double Objective::similarity(uint32_t varId, uint32_t refId) const {
    if (!knowsSimilarity())
        return 0.0;
    // The score is 1 - similarity, and the null value where the file is silent.
    const double stored = _holder->pairScores().seqSim(varId, refId);
    // The comparison is exact, and a listed pair whose score equals the null value also yields 0.
    return stored == _nullValue ? 0.0 : 1.0 - stored;
}

double Objective::similaritySum(const NodeMapping& mapping) const {
    const NodeMapping& ref = _holder->refMapping();
    double sum = 0.0;
    for (size_t p = 0; p < mapping.size(); ++p)
        if (mapping.ids[p] != 0 && ref.ids[p] != 0)
            sum += similarity(mapping.ids[p], ref.ids[p]);
    return sum;
}

double Objective::meanAlignedSimilarity(const NodeMapping& mapping) const {
    const NodeMapping& ref = _holder->refMapping();
    uint32_t aligned = 0;
    for (size_t p = 0; p < mapping.size(); ++p)
        aligned += mapping.ids[p] != 0 && ref.ids[p] != 0;
    // The mean is over aligned pairs, whereas cost divides the same sum by all proteins of G1, so
    // unpaired ones raise the cost.
    return aligned == 0 ? 0.0 : similaritySum(mapping) / aligned;
}

double Objective::topologyValue(const ObjectiveCounts& counts) const {
    const double conserved = counts.conservedLinks;
    if (_id == OBJECTIVE_EC)
        return _g1Links == 0 ? 0.0 : conserved / _g1Links;
    if (_id == OBJECTIVE_S3) {
        // Conserved links are in both other terms and are taken off once: 10 of G1, 8 induced and
        // 6 conserved give 6 / 12 = 0.5.
        const double divisor = double(_g1Links) + counts.inducedLinks - conserved;
        return divisor == 0.0 ? 0.0 : conserved / divisor;
    }
    return 0.0;
}

double Objective::cost(double finalScore, const ObjectiveCounts& counts) const {
    const double topology = _id == OBJECTIVE_GED ? finalScore : 1.0 - topologyValue(counts);
    if (_seqWeight <= 0.0)
        return topology;
    const double sequence = _g1Proteins == 0 ? 1.0 : 1.0 - counts.similaritySum / _g1Proteins;
    // With weight 0.25, topology 0.4 and a similarity sum of 30 over 100 proteins, sequence is 0.7
    // and the cost 0.3 + 0.175 = 0.475.
    return (1.0 - _seqWeight) * topology + _seqWeight * sequence;
}
