#pragma once
// The scores of a variable node paired with a reference node, computed when
// read from what each node carries (its degrees' logarithms, its graphlet
// signature) and from the pairs the BLAST matrix and the similarity file
// list, so that no table as large as a pair count is needed. Where the tables
// of a pair of networks fit kCacheBudget they are kept and read instead; the
// values are the same to the bit either way.
//
// Id 0 stands for "no node": the distances of a pair with one side empty are
// pairNullValue, of two empty sides 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "precalc/GraphletRowCalculator.h"
#include "precalc/LookupMatrix.h"
#include "precalc/PairDistances.h"
#include "precalc/SparsePairValues.h"

class UserSettings;

class PairScores {
public:
    // The bytes of tables kept for a small pair of networks.
    static constexpr uint64_t kCacheBudget = uint64_t(64) << 20;

    // The in/out degree distance.
    double nodeDist(uint32_t varId, uint32_t refId) const {
        return _cached ? _nodeDistTable.at(varId, refId) : _computeNodeDist(varId, refId);
    }
    // The graphlet signature distance; the degree distance without signatures.
    double graphlet(uint32_t varId, uint32_t refId) const {
        return _cached ? _graphletTable.at(varId, refId) : _computeGraphlet(varId, refId);
    }
    // 1 - the listed similarity, pairNullValue for a pair the file does not
    // list. REQUIRES: hasSimilarity().
    double seqSim(uint32_t varId, uint32_t refId) const {
        return _cached ? _seqSimTable.at(varId, refId) : _computeSeqSim(varId, refId);
    }
    // The base pair score: a BLAST value within thresholdBLAST, else the
    // weighted distances (and the similarity's term).
    double combined(uint32_t varId, uint32_t refId) const {
        return _cached ? _combinedTable.at(varId, refId) : _computeCombined(varId, refId);
    }
    // Starts the read of a cached graphlet or combined value; no-op otherwise.
    void prefetchGraphlet(uint32_t varId, uint32_t refId) const {
        if (_cached)
            __builtin_prefetch(&_graphletTable.at(varId, refId));
    }
    void prefetchCombined(uint32_t varId, uint32_t refId) const {
        if (_cached)
            __builtin_prefetch(&_combinedTable.at(varId, refId));
    }

    // Writes graphlet(varId, refId) into row[varId] for the varId in
    // [firstVarId, endVarId), endVarId at most n(v) + 1.
    void graphletRow(uint32_t refId, uint32_t firstVarId, uint32_t endVarId, double* row) const;

    // Whether a similarity file was read for the run.
    bool hasSimilarity() const { return _hasSimilarity; }
    bool cached() const { return _cached; }
    uint32_t variableCount() const { return _variableCount; }
    uint32_t referenceCount() const { return _referenceCount; }
    uint64_t bytes() const;

    // Takes what the scores read from the nodes of both groups, in id order.
    void setNodes(const UserSettings& settings, const std::vector<ProteinNode*>& variables,
                  const std::vector<ProteinNode*>& references, bool graphlets);
    // The pairs a similarity file lists, 1 - similarity each, and the BLAST
    // values within thresholdBLAST (nothing else can score).
    void setSimilarity(SparsePairValues values);
    void setBlast(SparsePairValues values);
    // Keeps the tables when they fit the budget. REQUIRES: everything set.
    void finish(uint64_t budget);
    void clear();

private:
    friend class TestAccess;

    double _emptySide(uint32_t varId, uint32_t refId) const { return varId == 0 && refId == 0 ? 0.0 : _nullValue; }
    double _computeNodeDist(uint32_t varId, uint32_t refId) const {
        if (varId == 0 || refId == 0)
            return _emptySide(varId, refId);
        return nodeDegreeDistance(_variableDegrees[varId], _referenceDegrees[refId]);
    }
    double _computeGraphlet(uint32_t varId, uint32_t refId) const {
        if (!_graphlets)
            return _computeNodeDist(varId, refId);
        if (varId == 0 || refId == 0)
            return _emptySide(varId, refId);
        return _graphlets->distance(varId, _referenceProfiles[refId - 1]);
    }
    double _computeSeqSim(uint32_t varId, uint32_t refId) const {
        if (varId == 0 || refId == 0)
            return _nullValue;
        const double* listed = _similarity.find(varId, refId);
        return listed ? *listed : _nullValue;
    }
    double _blastValue(uint32_t varId, uint32_t refId) const;
    double _computeCombined(uint32_t varId, uint32_t refId) const;
    void _fill(LookupMatrix<double>& table, double (PairScores::*compute)(uint32_t, uint32_t) const) const;

    // Taken from the settings.
    double _nullValue = 1.0;
    double _thresholdBLAST = 0.0;
    double _weightNodeDist = 0.0;
    double _weightGraphlets = 0.0;
    double _weightSeqSim = 0.0;

    uint32_t _variableCount = 0;
    uint32_t _referenceCount = 0;
    std::vector<NodeDegreeLogs> _variableDegrees;  // by id; entry 0 unused
    std::vector<NodeDegreeLogs> _referenceDegrees;
    std::unique_ptr<GraphletRowCalculator> _graphlets;  // null without signatures
    std::vector<GraphletProfile> _referenceProfiles;    // index k holds id k + 1
    bool _hasSimilarity = false;
    bool _hasBlast = false;
    bool _similarityInCombined = false;
    SparsePairValues _similarity;
    SparsePairValues _blast;

    bool _cached = false;
    LookupMatrix<double> _nodeDistTable;
    LookupMatrix<double> _graphletTable;
    LookupMatrix<double> _seqSimTable;
    LookupMatrix<double> _combinedTable;
};
