#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/GEDInfo.h"
#include "precalc/LookupMatrix.h"
#include "precalc/NodeMapping.h"
#include "precalc/PackedBits.h"
#include "precalc/PairCandidates.h"
#include "precalc/PairScores.h"

class ProteinHolder;
class ProteinNode;
class ThreadPool;
class UserSettings;
template <typename T>
class Matrix;

// The lookup tables that all scoring reads. Written only on the main thread,
// by Precalc, before the first search job; read-only and shared by every
// worker thread without locks afterwards.
//
// Groups: v = settings.varGroup (the variable group), r = 1 - v. The pair
// scores take a variable node id and a reference node id, 0 standing for
// "no node".
class DataHolder {
public:
    // At least one edge is one-way: use the directed GED.
    bool directedEdges() const { return _directedEdges; }
    // Mapping positions below it are fixed pairs.
    uint32_t firstNotPrematched() const { return _firstNotPrematched; }

    const PairScores& pairScores() const { return _pairScores; }
    const PairCandidates& graphletCandidates() const { return _graphletCandidates; }

    // Without one-way links (directedEdges() false): row i, bit j % 64 of
    // word j / 64 is 1 when i and j are linked. Rows and columns are node
    // ids of group g; id 0 has no links. Empty with one-way links.
    const LookupMatrix<uint64_t>& connOutBits(unsigned g) const { return _connOutBits[g]; }
    // With one-way links: row i, bits 2 (j % 32) and 2 (j % 32) + 1 of word
    // j / 32 tell whether a link runs from i to j and from j to i. Empty
    // without one-way links.
    const LookupMatrix<uint64_t>& linkCodes(unsigned g) const { return _linkCodes[g]; }
    // Bit 0: a link runs from `from` to `to`; bit 1: the reverse.
    unsigned linkBits(unsigned g, uint32_t from, uint32_t to) const {
        if (!_directedEdges)
            return 3 * packedBit(_connOutBits[g].row(from), to);
        return packedPair(_linkCodes[g].row(from), to);
    }
    const std::vector<uint32_t>& neighborStart(unsigned g) const { return _neighborStart[g]; }
    const std::vector<uint32_t>& neighborIds(unsigned g) const { return _neighborIds[g]; }
    // Links of the node with this id of group g; 0 for id 0 (no node).
    uint32_t degree(unsigned g, uint32_t id) const { return _neighborStart[g][id + 1] - _neighborStart[g][id]; }
    // The node of group g with this id; null for id 0, an empty position.
    const ProteinNode* nodeOf(unsigned g, uint32_t id) const { return _nodeById[g][id]; }

    uint32_t maxNodeId(unsigned g) const { return _maxNodeId[g]; }
    uint32_t maxDegree(unsigned g) const { return _maxDegree[g]; }
    uint32_t edgeCount(unsigned g) const { return _edgeCount[g]; }
    // kGEDTallies costs, by tally index.
    const double* gedCost() const { return _gedCost; }

    const ProteinHolder* proteins() const { return _proteins; }
    const NodeMapping& refMapping() const { return _refMapping; }
    const NodeMapping& varMapping() const { return _varMapping; }
    uint32_t totalEdgeCount() const { return _totalEdgeCount; }
    double worstGEDScore() const { return _worstGEDScore; }
    const UserSettings& settings() const { return _settings; }
    bool precalculated() const { return _precalculated; }

    explicit DataHolder(const UserSettings& settings);
    DataHolder(const DataHolder&) = delete;
    DataHolder& operator=(const DataHolder&) = delete;

    // The prepared networks, not owned; set before Precalc.
    void setProteins(ProteinHolder* proteins) { _proteins = proteins; }
    // The bytes up to which Precalc keeps the pair scores' tables instead of
    // computing each score as read: PairScores::kCacheBudget unless a test
    // holds both ways to each other.
    void setPairCacheBudget(uint64_t bytes) { _pairCacheBudget = bytes; }
    // Not owned; null computes on the calling thread.
    void setThreadPool(ThreadPool* threadPool) { _threadPool = threadPool; }

    // Builds every table from the prepared networks in `proteins` and fills the
    // nodes' neighbour lists. REQUIRES: ProteinHolder::Prepare succeeded.
    // Returns false, with its message printed and the tables partly built, when
    // the settings were not applied or the sequence-similarity table cannot be
    // built.
    bool Precalc();

private:
    // Tests set up cases the pipeline cannot make through this one door.
    friend class TestAccess;

    unsigned _varGroup() const;
    unsigned _refGroup() const;
    uint32_t _nodeCount(unsigned group) const;

    // Reads the similarity file into the pair scores when a weight uses it.
    bool _SetupSEQSIMMatrix();

    void _TransferBLASTScores();
    void _SetupConnectionBits(unsigned g);
    bool _AnyOneWayEdge() const;
    void _FillNeighborVector(unsigned g);
    void _FillGEDScoreArray();
    void _CalcMisc();
    bool _CheckPrematch(unsigned g);
    void _GenerateDefaultMappings();

    void _SetupPairScores();
    // Keeps the pair scores' tables when they fit the budget.
    void _CalcCombinedScores();
    // With profiling on (StepTimes), one line per table with its size.
    void _ReportTableSizes() const;

    bool _directedEdges = false;
    uint32_t _firstNotPrematched = 0;

    PairScores _pairScores;
    uint64_t _pairCacheBudget = PairScores::kCacheBudget;
    // Per variable node the free reference nodes it pairs best with by the
    // graphlet score: the placement searches of scouts, mutations and moves.
    PairCandidates _graphletCandidates;

    // Square tables of n(g) + 1 rows per group, one or two bits a protein
    // pair, so that the rows the GED probes at random stay in cache; one of
    // the two is built, by whether any link is one-way.
    LookupMatrix<uint64_t> _connOutBits[2];
    LookupMatrix<uint64_t> _linkCodes[2];

    // Every node's `neighbors` ids of group g in one array, in id order: those
    // of node id k are neighborIds[g][neighborStart[g][k] .. neighborStart[g][k + 1]).
    // The undirected GED streams through them instead of visiting each node.
    std::vector<uint32_t> _neighborStart[2];
    std::vector<uint32_t> _neighborIds[2];

    std::vector<const ProteinNode*> _nodeById[2];

    uint32_t _maxNodeId[2] = {0, 0};
    uint32_t _maxDegree[2] = {0, 0};
    uint32_t _edgeCount[2] = {0, 0};  // linked node pairs per group

    // Cost per GED tally index: 0..15 edge-state codes (bit 0: edge from the
    // variable node to its partner, bit 1: the reverse, bits 2-3: the same on
    // the reference side), 16: node added, 17: node removed.
    double _gedCost[kGEDTallies] = {};

    ProteinHolder* _proteins = nullptr;

    // Position p holds the node with id p + 1 of its group, empty beyond;
    // both have length n(v) + n(r). varMapping starts every new agent.
    NodeMapping _refMapping;
    NodeMapping _varMapping;

    uint32_t _totalEdgeCount = 0;
    double _worstGEDScore = 0.0;  // normaliser of the GED score

    const UserSettings& _settings;
    ThreadPool* _threadPool = nullptr;
    bool _precalculated = false;
};
