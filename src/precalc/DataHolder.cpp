/*
 * Turns two loaded networks and the settings into the tables the optimiser reads: pair scores,
 * connection tables, neighbour lists, edit costs, candidate lists and the two starting mappings.
 * Precalc runs the steps in an order they depend on, each reading members that earlier ones
 * filled, and gives up only when the settings were not applied or a similarity file could not be
 * read. One network is the variable side and the other the reference side, as varGroup decides;
 * tables kept per network are indexed by group, while pair scores take the variable id first.
 */
#include "precalc/DataHolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ProgressBar.h"
#include "input/Matrix.h"
#include "input/ProteinHolder.h"
#include "input/SimilarityFile.h"
#include "settings/UserSettings.h"
#include "threads/ThreadPool.h"
#include "base/StepTimes.h"

DataHolder::DataHolder(const UserSettings& settings) : _settings(settings) {}

unsigned DataHolder::_varGroup() const { return _settings.varGroup; }
// Holds only for a varGroup of 0 or 1, the two indices the per-group arrays have.
unsigned DataHolder::_refGroup() const { return 1 - _settings.varGroup; }
// Also the highest id, as the tables here rely on ids running from 1 to this count in list order;
// id 0 means no node.
uint32_t DataHolder::_nodeCount(unsigned group) const {
    return uint32_t(_proteins->nodesById[group].size());
}

bool DataHolder::Precalc() {
    if (!_settings.applied) {
        printf("DataHolder: ERROR: UserSetting::CheckAndApply() not called!");
        return false;
    }
    {
        StepTimes::Step step("similarity table");
        if (!_SetupSEQSIMMatrix())
            return false;
    }
    {
        StepTimes::Step step("BLAST table");
        _TransferBLASTScores();
    }
    {
        StepTimes::Step step("connection tables");
        // One answer for both groups, needed before either table is built: it picks between one
        // bit and two bits per pair of nodes.
        _directedEdges = _AnyOneWayEdge();
        _SetupConnectionBits(0);
        _SetupConnectionBits(1);
    }
    _proteins->Cleanup();
    {
        StepTimes::Step step("neighbour lists");
        _FillNeighborVector(0);
        _FillNeighborVector(1);
    }
    // The costs must be in place before _CalcMisc, which derives the worst possible score from
    // them.
    _FillGEDScoreArray();
    _CalcMisc();
    {
        StepTimes::Step step("pair scores");
        _SetupPairScores();
    }
    {
        StepTimes::Step step("candidate lists");
        // Has to follow _CalcMisc, which may still reset _firstNotPrematched to 0, and the pair
        // scores the lists are drawn from.
        _graphletCandidates.build(_pairScores, _firstNotPrematched, _threadPool);
    }

    unsigned v = _varGroup(), r = _refGroup();
    printf("DataHolder: Max variable  node ID: %u\n", _maxNodeId[v]);
    printf("DataHolder: Max reference node ID: %u\n", _maxNodeId[r]);
    printf("DataHolder: Max variable  node degree: %u\n", _maxDegree[v]);
    printf("DataHolder: Max reference node degree: %u\n", _maxDegree[r]);
    printf("DataHolder: variable edge amount: %u\n", _edgeCount[v]);
    printf("DataHolder: reference edge amount: %u\n", _edgeCount[r]);

    _GenerateDefaultMappings();
    {
        StepTimes::Step step("combined scores");
        _CalcCombinedScores();
    }
    _ReportTableSizes();
    // Set only once every step is through; the early returns above leave it untouched.
    _precalculated = true;
    puts("DataHolder: Done!");
    return true;
}

void DataHolder::_ReportTableSizes() const {
    if (!StepTimes::enabled())
        return;
    // Counts 1 << shift words for each row, so the padding of a row is included: height 101 with
    // shift 3 gives 808 words.
    auto bytes = [](const auto& table) { return uint64_t(table.height << table.shift) * sizeof(*table.data); };
    StepTimes::table("pairScores", _pairScores.bytes());
    StepTimes::table("connOutBits", bytes(_connOutBits[0]) + bytes(_connOutBits[1]));
    StepTimes::table("linkCodes", bytes(_linkCodes[0]) + bytes(_linkCodes[1]));
    uint64_t neighbors = 0;
    // Capacity rather than size, so room reserved by growth but not filled is counted too.
    for (unsigned g = 0; g < 2; ++g)
        neighbors += (_neighborStart[g].capacity() + _neighborIds[g].capacity()) * sizeof(uint32_t);
    StepTimes::table("neighborIds", neighbors);
    StepTimes::table("graphletCandidates", _graphletCandidates.bytes());
}

bool DataHolder::_SetupSEQSIMMatrix() {
    // Any of three settings causes the file to be read, and having nothing to read counts as
    // success. With pairSeqSimActive alone the file is read but not marked as needed.
    const bool read = _settings.seqSimActive || _settings.pairSeqSimActive || _settings.objectiveSeqWeight > 0;
    if (_settings.seqSimFile.empty() || !read)
        return true;
    printf("DataHolder: Loading sequence similarity matrix (%s)\n", _settings.seqSimFile.c_str());
    puts("DataHolder: Loading sequence similarity from text file (may take a while...)");
    // The objective's similarity term has no other source than this file.
    const bool needed = _settings.seqSimActive || _settings.objectiveSeqWeight > 0;
    const tolvar::SimilarityRead file = tolvar::readSimilarities(_settings.seqSimFile, _settings.seqSimGroup, *_proteins,
                                                                 {_settings.seqSimMaxEvalue, needed});
    if (!file.read)
        return false;
    const unsigned v = _varGroup();
    SparsePairValues values;
    // Similarity becomes a distance, since lower pair scores are better here: 0.8 is stored as
    // 0.2. The ids of a pair are indexed by group, hence the reordering to variable first.
    for (const tolvar::SimilarityPair& pair : file.pairs)
        values.set(pair.ids[v], pair.ids[1 - v], 1.0 - pair.similarity);
    _pairScores.setSimilarity(std::move(values));
    return true;
}

void DataHolder::_TransferBLASTScores() {
    unsigned v = _varGroup(), r = _refGroup();
    const uint32_t varCount = _nodeCount(v), refCount = _nodeCount(r);
    if (!_proteins->hasBLAST) {
        puts("DataHolder: No BLAST data present, using dummy entries...");
        return;
    }
    puts("DataHolder: Transferring BLAST lookup matrix...");
    ProgressBar progress(refCount);
    // Only a value within the threshold replaces a pair's score: the others
    // are counted for the summary and dropped.
    SparsePairValues scoring;
    uint32_t used = 0, invalid = 0;
    // -1.0 stands for no value seen yet, which works because only values of 0 or more reach the
    // summary.
    double sum = 0.0, lowest = -1.0, highest = -1.0;
    const Matrix<double>& raw = _proteins->blastMatrix;
    for (const ProteinNode* reference : _proteins->nodesById[r]) {
        for (const ProteinNode* variable : _proteins->nodesById[v]) {
            // The raw matrix has group 1 along its columns and group 0 along its rows, whichever
            // of them is the reference side, so the two nodes are sorted by group before the
            // lookup.
            const ProteinNode* row = reference->group == 0 ? reference : variable;
            const ProteinNode* column = reference->group == 0 ? variable : reference;
            double value = raw(column->blastIndex, row->blastIndex);
            // With a threshold of 0.01, a value of 0.005 is stored, 0.5 only enters the summary,
            // and a negative one is counted as invalid.
            if (value >= 0 && value <= _settings.thresholdBLAST)
                scoring.set(variable->id, reference->id, value);
            if (value < 0) {
                ++invalid;
                continue;
            }
            ++used;
            sum += value;
            highest = highest < 0 ? value : std::max(highest, value);
            lowest = lowest < 0 ? value : std::min(lowest, value);
        }
        progress.Step(false);
    }
    _pairScores.setBlast(std::move(scoring));

    double total = double(refCount) * varCount;
    printf("BLAST: Score Sum: %f  (used %u entries, %.3f%%)\n", sum, used, used / total * 100.0);
    printf("BLAST: Score Avg: %f\n", sum / (total - invalid));
    printf("BLAST: Score Lowest: %f\n", lowest);
    printf("BLAST: Score Highest: %f\n", highest);
    printf("BLAST: Invalid Entries: %u  (%.3f%%)\n", invalid, invalid / total * 100.0);
}

void DataHolder::_SetupConnectionBits(unsigned g) {
    printf("DataHolder: Transferring connection lookup matrix, group %u ...\n", g);
    // One more than the node count, so ids index rows and columns directly and row 0 stays empty.
    // For 100 nodes the side is 101, which takes 4 words of two-bit codes or 2 words of single
    // bits per row.
    const uint64_t side = _nodeCount(g) + 1;
    if (_directedEdges)
        _linkCodes[g].resize((side + 31) / 32, side);
    else
        _connOutBits[g].resize((side + 63) / 64, side);
    for (const ProteinNode* source : _proteins->nodesById[g]) {
        const uint32_t from = source->id;
        for (const Node* successor : source->successors) {
            const uint32_t to = static_cast<const ProteinNode*>(successor)->id;
            if (_directedEdges) {
                // In the row of a node, code 1 is a link going out, 2 one coming in and 3 both;
                // or-ing lets the two directions add up. An edge from 3 to 40 puts 1 at bit 16 of
                // word 1 in row 3, and 2 at bit 6 of word 0 in row 40.
                _linkCodes[g].at(to / 32, from) |= uint64_t(1) << (2 * (to % 32));
                _linkCodes[g].at(from / 32, to) |= uint64_t(2) << (2 * (from % 32));
            } else {
                // One bit is enough: without one-way edges the opposite link is a successor entry
                // too, and is set when the loop reaches the other node.
                _connOutBits[g].at(to / 64, from) |= uint64_t(1) << (to % 64);
            }
        }
    }
    // The reverse links are set above; the line stays, as users know it.
    puts("DataHolder: Generating inverted matrix...");
}

// An edge is one-way when its target does not list the source among its own successors. A single
// such edge in either network is enough, so the search stops there. The cast only matches the key
// type of the set; the node is not changed.
bool DataHolder::_AnyOneWayEdge() const {
    for (unsigned group = 0; group < 2; ++group)
        for (const ProteinNode* node : _proteins->nodesById[group])
            for (const Node* successor : node->successors)
                if (!successor->successors.count(const_cast<ProteinNode*>(node)))
                    return true;
    return false;
}

void DataHolder::_FillNeighborVector(unsigned g) {
    printf("DataHolder: Setting up node neighbors vector, group %u ...\n", g);
    // Ids and nodes grow together, so the same index in both vectors means the same neighbour.
    auto append = [](NeighborList& list, const ProteinNode* node) {
        list.ids.push_back(node->id);
        list.nodes.push_back(node);
    };
    auto reset = [](NeighborList& list, size_t room) {
        list.ids.clear();
        list.nodes.clear();
        list.ids.reserve(room);
        list.nodes.reserve(room);
    };
    // Two zeros give id 0 an empty range and start id 1 at 0; the neighbours of id n lie from
    // start[n] up to start[n + 1]. If node 1 has three neighbours and node 2 has two, the starts
    // are 0, 0, 3, 5.
    _neighborStart[g].assign(2, 0);
    _neighborIds[g].clear();
    for (ProteinNode* node : _proteins->nodesById[g]) {
        reset(node->neighbors, node->adjacent.size());
        reset(node->outNeighbors, node->successors.size());
        reset(node->inNeighbors, node->predecessors.size());
        reset(node->mutualNeighbors, 0);
        // The node sets are ordered by address, which differs from run to
        // run; id order makes every walk over the lists repeatable.
        std::vector<ProteinNode*> linked;
        linked.reserve(node->adjacent.size());
        for (Node* adjacent : node->adjacent)
            linked.push_back(static_cast<ProteinNode*>(adjacent));
        std::sort(linked.begin(), linked.end(),
                  [](const ProteinNode* a, const ProteinNode* b) { return a->id < b->id; });
        for (ProteinNode* neighbor : linked) {
            append(node->neighbors, neighbor);
            // The three directional lists do not overlap: a neighbour linked both ways goes into
            // the mutual list only, so outNeighbors and inNeighbors hold just the one-way links.
            const bool out = node->successors.count(neighbor) != 0;
            const bool in = node->predecessors.count(neighbor) != 0;
            if (out && in)
                append(node->mutualNeighbors, neighbor);
            else if (out)
                append(node->outNeighbors, neighbor);
            else if (in)
                append(node->inNeighbors, neighbor);
        }
        _neighborIds[g].insert(_neighborIds[g].end(), node->neighbors.ids.begin(),
                              node->neighbors.ids.end());
        _neighborStart[g].push_back(uint32_t(_neighborIds[g].size()));
    }
}

// An index below 16 packs two link codes as low + 4 * high, one per network. Only a low part is a
// removed edge, only a high part an added one, equal parts a substituted one. Code 6 is low 2 and
// high 1, the same edge flipped; code 7 is low 3 and high 1, a two-way link become one-way. The
// groups below cover each code once, and the node costs share the array under their own indices.
void DataHolder::_FillGEDScoreArray() {
    _gedCost[0] = 0.0;
    for (int code : {1, 2, 3})
        _gedCost[code] = _settings.edgeRemovedGEDScore;
    for (int code : {4, 8, 12})
        _gedCost[code] = _settings.edgeAddedGEDScore;
    for (int code : {5, 10, 15})
        _gedCost[code] = _settings.edgeSubstitutedGEDScore;
    for (int code : {6, 9})
        _gedCost[code] = _settings.edgeFlippedGEDScore;
    for (int code : {7, 11})
        _gedCost[code] = _settings.edgeUndirectedToDirectedGEDScore;
    for (int code : {13, 14})
        _gedCost[code] = _settings.edgeDirectedToUndirectedGEDScore;
    _gedCost[kNodeAddedTally] = _settings.nodeAddedGEDScore;
    _gedCost[kNodeRemovedTally] = _settings.nodeRemovedGEDScore;
}

void DataHolder::_CalcMisc() {
    unsigned v = _varGroup(), r = _refGroup();
    for (unsigned g = 0; g < 2; ++g)
        _maxNodeId[g] = _maxDegree[g] = _edgeCount[g] = 0;
    _firstNotPrematched = 0;
    bool firstNotPrematchedFound = false;

    for (unsigned group : {r, v}) {
        const std::vector<ProteinNode*>& nodes = _proteins->nodesById[group];
        for (size_t i = 0; i < nodes.size(); ++i) {
            ProteinNode* node = nodes[i];
            uint32_t degree = uint32_t(node->adjacent.size());
            _maxNodeId[group] = std::max(_maxNodeId[group], node->id);
            _maxDegree[group] = std::max(_maxDegree[group], degree);
            _edgeCount[group] += degree;
            // Only the variable side sets the boundary; _CheckPrematch then compares the reference
            // side with it.
            if (group == v && !firstNotPrematchedFound && !node->prematched) {
                firstNotPrematchedFound = true;
                _firstNotPrematched = uint32_t(i);
                printf("DataHolder: First not prematched index: %u\n", _firstNotPrematched);
            }
        }
    }
    // With no free variable node, the free part starts where the shorter list ends: 5 variable and
    // 3 reference nodes give 3.
    if (!firstNotPrematchedFound)
        _firstNotPrematched = std::min(_nodeCount(v), _nodeCount(r));

    // Both calls run before the test, since each also clears flags and prints warnings for its own
    // group; joining them with && could skip the second.
    bool prematchOk0 = _CheckPrematch(0);
    bool prematchOk1 = _CheckPrematch(1);
    if (!prematchOk0 || !prematchOk1) {
        puts("DataHolder: WARNING: Node prematching is messed up, disabling that altogether.");
        _firstNotPrematched = 0;
        for (unsigned g = 0; g < 2; ++g)
            for (ProteinNode* node : _proteins->nodesById[g])
                node->prematched = false;
    }

    // directedEdges was set before the connection tables, which depend on it.
    if (!_directedEdges)
        puts("DataHolder: Graphs have only undirected edges, can use faster GED calculation.");
    else
        puts("DataHolder: Graphs have directed edges, using slower GED calculation.");

    // Every linked pair was counted from both of its ends.
    for (unsigned g = 0; g < 2; ++g)
        _edgeCount[g] /= 2;
    _totalEdgeCount = _edgeCount[0] + _edgeCount[1];
    printf("DataHolder: Total edge count: %u\n", _totalEdgeCount);

    double maxEdgeCost = -1.0;
    // Code 0, no edge on either side, is left out as it costs nothing.
    for (unsigned code = 1; code < kEdgeStateCodes; ++code)
        maxEdgeCost = std::max(maxEdgeCost, _gedCost[code]);
    double maxNodeCost = std::max({-1.0, _gedCost[kNodeAddedTally], _gedCost[kNodeRemovedTally]});
    // Charges every node the dearest node cost and every edge the dearest edge cost. With 3 and 4
    // nodes, 10 edges in total and highest costs of 1 and 2, that is 7 * 1 + 10 * 2 = 27.
    _worstGEDScore = maxNodeCost * (double(_nodeCount(v)) + double(_nodeCount(r))) +
                     double(_totalEdgeCount) * maxEdgeCost;
    printf("DataHolder: Worst GED score: %f\n", _worstGEDScore);
}

// Clears prematch flags past the boundary and returns false when the two groups disagree at an
// index.
bool DataHolder::_CheckPrematch(unsigned g) {
    bool consistent = true;
    const std::vector<ProteinNode*>& nodes = _proteins->nodesById[g];
    const std::vector<ProteinNode*>& others = _proteins->nodesById[1 - g];
    for (size_t i = 0; i < nodes.size(); ++i) {
        ProteinNode* node = nodes[i];
        if (i >= _firstNotPrematched && node->prematched) {
            printf("DataHolder: WARNING: Prematched node id out-of-order, ignoring: %s in network "
                   "%u\n",
                   node->proto->name.c_str(), g + 1);
            node->prematched = false;
        }
        // Indices past the end of the other list have no partner to compare. Clearing both flags
        // keeps the second call, made for the other group, from reporting the same index again.
        if (i < others.size() && others[i]->prematched != node->prematched) {
            printf("DataHolder: WARNING: Different prematch state at mapping index %u\n",
                   unsigned(i));
            node->prematched = false;
            others[i]->prematched = false;
            consistent = false;
        }
    }
    return consistent;
}

void DataHolder::_GenerateDefaultMappings() {
    unsigned v = _varGroup(), r = _refGroup();
    puts("DataHolder: Generating default mappings...");
    printf("DataHolder: Var group = %u, ref group = %u\n", v, r);
    // Room for every node of both networks to stay unpaired. With 3 variable and 2 reference nodes
    // the length is 5: the variable side starts as 1 2 3 0 0, the reference side as 1 2 0 0 0.
    const size_t length = size_t(_nodeCount(v)) + _nodeCount(r);
    auto fill = [length](NodeMapping& mapping, const std::vector<ProteinNode*>& nodes) {
        mapping.ids.clear();
        for (const ProteinNode* node : nodes)
            mapping.ids.push_back(node->id);
        mapping.ids.resize(length, 0);
        // The ids were just replaced, so a hash kept from before would no longer match them.
        mapping.hashValid = false;
    };
    fill(_refMapping, _proteins->nodesById[r]);
    fill(_varMapping, _proteins->nodesById[v]);
    for (unsigned g : {0u, 1u}) {
        // The null entry at index 0 lets an id be used as the index without an offset, and makes
        // id 0 look up no node.
        _nodeById[g].assign(1, nullptr);
        _nodeById[g].insert(_nodeById[g].end(), _proteins->nodesById[g].begin(), _proteins->nodesById[g].end());
    }
}

void DataHolder::_SetupPairScores() {
    unsigned v = _varGroup(), r = _refGroup();
    puts("DataHolder: Precalculating node distance scores...");
    if (_proteins->hasGraphlets) {
        puts("DataHolder: Setting up graphlet score lookup matrix...");
        puts("DataHolder: Precalculating graphlet scores...");
    } else {
        puts("DataHolder: No graphlet data present, using node distance values...");
    }
    // The variable nodes go first, in line with the argument order of the similarity and BLAST
    // values handed over earlier.
    _pairScores.setNodes(_settings, _proteins->nodesById[v], _proteins->nodesById[r], _proteins->hasGraphlets);
}

void DataHolder::_CalcCombinedScores() {
    puts("DataHolder: Precalculating BLAST & graphlets combined score...");
    // Comes after the similarities, the BLAST values and the nodes were all handed to _pairScores.
    _pairScores.finish(_pairCacheBudget);
    puts("DataHolder: BLAST matrix cleared, no longer needed");
}
