/*
 * Scores pairs of a variable and a reference node, either computing a value when asked or reading
 * it from tables that the same compute functions filled. The order of calls matters: setNodes
 * first, then setSimilarity and setBlast where such input exists, then finish, which settles
 * whether similarity joins the combined score and whether tables are kept. An input changed after
 * that does not reach kept tables until finish runs again.
 */
#include "precalc/PairScores.h"

#include <algorithm>

#include "input/ProteinHolder.h"
#include "settings/UserSettings.h"

void PairScores::setNodes(const UserSettings& settings, const std::vector<ProteinNode*>& variables,
                          const std::vector<ProteinNode*>& references, bool graphlets) {
    _nullValue = settings.pairNullValue;
    _thresholdBLAST = settings.thresholdBLAST;
    _weightNodeDist = settings.pairWeightNodeDist;
    _weightGraphlets = settings.pairWeightGraphlets;
    _weightSeqSim = settings.pairWeightSeqSim;
    _variableCount = uint32_t(variables.size());
    _referenceCount = uint32_t(references.size());
    auto degreeLogs = [](const std::vector<ProteinNode*>& nodes, std::vector<NodeDegreeLogs>& logs) {
        // Entry 0 is a placeholder for the empty side, so that ids index the vector directly; the
        // assignment also drops the entries of an earlier pair of networks.
        logs.assign(1, NodeDegreeLogs{0.0, 0.0, 1.0, 1.0});
        for (const ProteinNode* node : nodes)
            logs.push_back(nodeDegreeLogs(node));
    };
    degreeLogs(variables, _variableDegrees);
    degreeLogs(references, _referenceDegrees);
    // A null calculator is what makes the graphlet score fall back to the degree distance, so the
    // old one must go even when no signatures are wanted.
    _graphlets.reset();
    _referenceProfiles.clear();
    if (graphlets) {
        _graphlets = std::make_unique<GraphletRowCalculator>(variables);
        _referenceProfiles.reserve(references.size());
        for (const ProteinNode* node : references)
            _referenceProfiles.emplace_back(node);
    }
}

void PairScores::setSimilarity(SparsePairValues values) {
    _similarity = std::move(values);
    // Set even for an empty list; each pair then scores pairNullValue.
    _hasSimilarity = true;
}

void PairScores::setBlast(SparsePairValues values) {
    _blast = std::move(values);
    _hasBlast = true;
}

double PairScores::_blastValue(uint32_t varId, uint32_t refId) const {
    // A negative result means no value, as the caller takes only values from 0 up.
    if (varId == 0 || refId == 0)
        return varId == 0 && refId == 0 ? 0.0 : -1.0;
    const double* listed = _blast.find(varId, refId);
    return listed ? *listed : -1.0;
}

double PairScores::_computeCombined(uint32_t varId, uint32_t refId) const {
    const double blast = _hasBlast ? _blastValue(varId, refId) : -1.0;
    // A BLAST value replaces the weighted sum instead of joining it: under a threshold of 1e-6, a
    // listed 1e-9 is returned as it is.
    if (blast >= 0 && blast <= _thresholdBLAST)
        return blast;
    const double nodeDist = _computeNodeDist(varId, refId);
    // Without signatures the degree distance is counted under both weights.
    const double graphlet = _graphlets ? _computeGraphlet(varId, refId) : nodeDist;
    double combined = nodeDist * _weightNodeDist + graphlet * _weightGraphlets;
    if (_similarityInCombined)
        combined += _computeSeqSim(varId, refId) * _weightSeqSim;
    return combined;
}

void PairScores::graphletRow(uint32_t refId, uint32_t firstVarId, uint32_t endVarId, double* row) const {
    if (_cached) {
        // The row is indexed by variable id, so a range starting at 5 is written from row[5] on.
        std::copy(_graphletTable.row(refId) + firstVarId, _graphletTable.row(refId) + endVarId, row + firstVarId);
        return;
    }
    // Reference id 0 has no profile and must take the loop below, since refId - 1 would wrap.
    if (_graphlets && refId != 0) {
        // Variable id 0 is written here and the range moved past it, leaving the calculator real
        // nodes only.
        if (firstVarId == 0 && endVarId > 0)
            row[firstVarId++] = _emptySide(0, refId);
        _graphlets->computeRow(_referenceProfiles[refId - 1], firstVarId, endVarId, row);
        return;
    }
    for (uint32_t varId = firstVarId; varId < endVarId; ++varId)
        row[varId] = _computeGraphlet(varId, refId);
}

void PairScores::_fill(LookupMatrix<double>& table, double (PairScores::*compute)(uint32_t, uint32_t) const) const {
    table.resize(uint64_t(_variableCount) + 1, uint64_t(_referenceCount) + 1);
    for (uint32_t refId = 0; refId <= _referenceCount; ++refId) {
        double* row = table.row(refId);
        for (uint32_t varId = 0; varId <= _variableCount; ++varId)
            row[varId] = (this->*compute)(varId, refId);
    }
}

void PairScores::finish(uint64_t budget) {
    // Must be settled before the tables are filled, as _computeCombined reads it.
    _similarityInCombined = _weightSeqSim > 0 && _hasSimilarity;
    _cached = false;
    _nodeDistTable.clear();
    _graphletTable.clear();
    _seqSimTable.clear();
    _combinedTable.clear();
    // Table rows are a power of two long: 1000 variable nodes need 1001 entries, so the stride is
    // 1024, and with 2000 reference nodes one table takes 1024 * 2001 * 8 = 16392192 bytes.
    uint64_t stride = 1;
    while (stride < uint64_t(_variableCount) + 1)
        stride *= 2;
    const uint64_t tableBytes = stride * (uint64_t(_referenceCount) + 1) * sizeof(double);
    const unsigned tables = _hasSimilarity ? 4 : 3;
    // Dividing the budget, rather than multiplying the size, cannot overflow. On return the
    // getters go on computing each value.
    if (tableBytes > budget / tables)
        return;
    _fill(_nodeDistTable, &PairScores::_computeNodeDist);
    _fill(_graphletTable, &PairScores::_computeGraphlet);
    if (_hasSimilarity)
        _fill(_seqSimTable, &PairScores::_computeSeqSim);
    _fill(_combinedTable, &PairScores::_computeCombined);
    // Set last, so that no getter reads a table that is not yet filled.
    _cached = true;
}

uint64_t PairScores::bytes() const {
    auto tableBytes = [](const LookupMatrix<double>& table) {
        return uint64_t(table.height << table.shift) * sizeof(double);
    };
    return (_variableDegrees.capacity() + _referenceDegrees.capacity()) * sizeof(NodeDegreeLogs) +
           (_referenceProfiles.capacity() + (_graphlets ? _variableCount : 0)) * sizeof(GraphletProfile) +
           _similarity.bytes() + _blast.bytes() + tableBytes(_nodeDistTable) + tableBytes(_graphletTable) +
           tableBytes(_seqSimTable) + tableBytes(_combinedTable);
}

void PairScores::clear() {
    _variableCount = _referenceCount = 0;
    // Swapping with an empty vector gives the memory back, which clear() on the vector need not
    // do.
    std::vector<NodeDegreeLogs>().swap(_variableDegrees);
    std::vector<NodeDegreeLogs>().swap(_referenceDegrees);
    _graphlets.reset();
    std::vector<GraphletProfile>().swap(_referenceProfiles);
    _hasSimilarity = _hasBlast = _similarityInCombined = false;
    _similarity.clear();
    _blast.clear();
    _cached = false;
    _nodeDistTable.clear();
    _graphletTable.clear();
    _seqSimTable.clear();
    _combinedTable.clear();
}
