#include "precalc/DataHolder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "base/ProgressBar.h"
#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/Adler32.h"
#include "input/Matrix.h"
#include "input/ProteinHolder.h"
#include "precalc/GraphletRowCalculator.h"
#include "precalc/PairDistances.h"
#include "settings/UserSettings.h"
#include "threads/Lockable.h"
#include "threads/MTRand.h"
#include "threads/ThreadPool.h"
#include "timing/StepTimes.h"

namespace {

// Shared by the graphlet row jobs; each job writes only its own row of the
// matrix, so only the progress bar needs the lock.
struct GraphletRowContext {
    ProgressBar* progress;
    Lockable progressLock;
    const std::vector<ProteinNode*>* referenceNodes;
    Matrix<double>* matrix;
    const GraphletRowCalculator* calculator;
};

void _CalcGrletMatrixRow(MTRand&, void* rowIndex, void* contextPtr, void*) {
    GraphletRowContext& context = *static_cast<GraphletRowContext*>(contextPtr);
    const ProteinNode* reference = (*context.referenceNodes)[reinterpret_cast<uintptr_t>(rowIndex)];
    double* row = &(*context.matrix)(0, reference->id);
    context.calculator->computeRow(reference, row);
    context.progressLock.lock();
    context.progress->Step(false);
    context.progressLock.unlock();
}

// A work file is keyed only by node names, so a file of other dimensions
// (a checksum collision or a hand-made file) must not be indexed as ours.
// Row 0 holds the pairNullValue the file was made with; a file made with
// another one would silently override the setting.
bool readFittingWorkFile(const std::string& name, uint32_t width, uint32_t height,
                         double nullValue, Matrix<double>& m) {
    if (!m.readFromFile(name.c_str()))
        return false;
    if (m.width != width || m.height != height) {
        printf("DataHolder: WARNING: Work file %s is %ux%u instead of %ux%u, ignoring it\n",
               name.c_str(), unsigned(m.width), unsigned(m.height), width, height);
        return false;
    }
    if (width > 1 && memcmp(&m(1, 0), &nullValue, sizeof nullValue) != 0) {
        printf("DataHolder: WARNING: Work file %s was made with pairNullValue %g, ignoring it\n",
               name.c_str(), m(1, 0));
        return false;
    }
    return true;
}

// The work files hold a Matrix; scoring reads the strided LookupMatrix.
void copyToLookup(const Matrix<double>& m, LookupMatrix<double>& table) {
    table.resize(m.width, m.height);
    for (uint32_t y = 0; y < m.height; ++y)
        std::copy(&m(0, y), &m(0, y) + m.width, table.row(y));
}

}  // namespace

DataHolder::DataHolder(const UserSettings& settings) : settings(settings) {}

unsigned DataHolder::_varGroup() const { return settings.varGroup; }
unsigned DataHolder::_refGroup() const { return 1 - settings.varGroup; }
uint32_t DataHolder::_nodeCount(unsigned group) const {
    return uint32_t(proteins->nodesById[group].size());
}

bool DataHolder::Precalc() {
    if (!settings.applied) {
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
        directedEdges = _AnyOneWayEdge();
        _TransferConnectionMatrix(0);
        _TransferConnectionMatrix(1);
    }
    proteins->Cleanup();
    {
        StepTimes::Step step("neighbour lists");
        _FillNeighborVector(0);
        _FillNeighborVector(1);
    }
    _FillGEDScoreArray();
    _CalcMisc();
    {
        StepTimes::Step step("node distance table");
        _SetupNodeDistanceMatrix();
    }
    {
        StepTimes::Step step("graphlet table");
        _SetupGraphletMatrix();
    }
    {
        StepTimes::Step step("candidate lists");
        graphletCandidates.build(graphletScores, firstNotPrematched);
    }

    unsigned v = _varGroup(), r = _refGroup();
    printf("DataHolder: Max variable  node ID: %u\n", maxNodeId[v]);
    printf("DataHolder: Max reference node ID: %u\n", maxNodeId[r]);
    printf("DataHolder: Max variable  node degree: %u\n", maxDegree[v]);
    printf("DataHolder: Max reference node degree: %u\n", maxDegree[r]);
    printf("DataHolder: variable edge amount: %u\n", edgeCount[v]);
    printf("DataHolder: reference edge amount: %u\n", edgeCount[r]);

    _GenerateDefaultMappings();
    {
        StepTimes::Step step("combined scores");
        _CalcCombinedScores();
    }
    _ReportTableSizes();
    precalculated = true;
    puts("DataHolder: Done!");
    return true;
}

void DataHolder::_ReportTableSizes() const {
    if (!StepTimes::enabled())
        return;
    auto bytes = [](const auto& table) { return uint64_t(table.height << table.shift) * sizeof(*table.data); };
    StepTimes::table("combinedScores", bytes(combinedScores));
    StepTimes::table("graphletScores", bytes(graphletScores));
    StepTimes::table("nodeDistScores", bytes(nodeDistScores));
    StepTimes::table("seqSimScores", bytes(seqSimScores));
    StepTimes::table("connIn", bytes(connIn[0]) + bytes(connIn[1]));
    StepTimes::table("connOut", bytes(connOut[0]) + bytes(connOut[1]));
    StepTimes::table("connOutBits", bytes(connOutBits[0]) + bytes(connOutBits[1]));
    uint64_t neighbors = 0;
    for (unsigned g = 0; g < 2; ++g)
        neighbors += (neighborStart[g].capacity() + neighborIds[g].capacity()) * sizeof(uint32_t);
    StepTimes::table("neighborIds", neighbors);
    StepTimes::table("graphletCandidates", graphletCandidates.bytes());
}

bool DataHolder::_SetupSEQSIMMatrix() {
    const bool read = settings.seqSimActive || settings.pairSeqSimActive || settings.objectiveSeqWeight > 0;
    if (settings.seqSimFile.empty() || !read)
        return true;
    printf("DataHolder: Loading sequence similarity matrix (%s)\n", settings.seqSimFile.c_str());
    const std::string workFile = SeqSimWorkFile();

    Matrix<double> matrix;
    if (workFile.empty() || !readFittingWorkFile(workFile, _nodeCount(_varGroup()) + 1,
                                                 _nodeCount(_refGroup()) + 1, settings.pairNullValue, matrix)) {
        puts("DataHolder: Loading sequence similarity from text file (may take a while...)");
        if (!_ReadSEQSIMMatrixText(settings.seqSimFile, settings.seqSimGroup, matrix))
            return false;
        if (!settings.noWorkfiles)
            matrix.writeToFile(workFile, true);
    }
    copyToLookup(matrix, seqSimScores);
    return true;
}

std::string DataHolder::SeqSimWorkFile() const {
    uint32_t key = proteins->NodeNamesChecksum();
    const std::string group = std::to_string(settings.seqSimGroup);
    key = adler32(key, group.c_str(), group.size() + 1);
    if (!adler32File(settings.seqSimFile, key))
        return "";
    return "seqsim-" + std::to_string(key) + ".bin";
}

std::string DataHolder::GraphletWorkFile() const {
    return "grsigs-" + std::to_string(proteins->GraphletSignaturesChecksum()) + ".bin";
}

bool DataHolder::_ReadSEQSIMMatrixText(const std::string& path, unsigned group,
                                       Matrix<double>& matrix) {
    std::ifstream in;
    if (!openTextInput("ReadSEQSIMMatrix", path, in, stdout, "ReadSEQSIMMatrix ERROR: File not found: ")) return false;
    InputDiagnostics diagnostics("ReadSEQSIMMatrix", path);
    unsigned v = _varGroup();
    matrix.reset(_nodeCount(v) + 1, _nodeCount(1 - v) + 1, settings.pairNullValue);
    ProgressBar progress(matrix.width * matrix.height);

    bool ok = true;
    unsigned lineNumber = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lineNumber;
        chompNewline(line);
        if (line.empty())
            continue;
        std::istringstream words(line);
        std::string firstName, secondName, number, excess;
        double similarity;
        if (!(words >> firstName >> secondName >> number)) {
            diagnostics.warn(lineNumber, "expected two proteins and a number, skipped");
            continue;
        }
        NumberParse parsed = parseNumber(number, similarity);
        if (parsed == NumberParse::kNotANumber) {
            diagnostics.warn(lineNumber, "similarity '%s' is not a number, skipped", number.c_str());
            continue;
        }
        if (parsed == NumberParse::kNotFinite) {
            diagnostics.error(lineNumber, "similarity '%s' is not a finite number", number.c_str());
            ok = false;
            continue;
        }
        if (words >> excess)
            printf("ReadSEQSIMMatrix WARNING: Excess data on line %u (expected 3 entries per "
                   "line)\n",
                   lineNumber);
        double value = 1.0 - std::min(std::max(similarity, 0.0), 1.0);

        fixProteinName(firstName);
        fixProteinName(secondName);
        const ProteinNode* first = proteins->Get(group, firstName, false);
        const ProteinNode* second = proteins->Get(1 - group, secondName, false);
        if (!first)
            printf("ReadSEQSIMMatrix ERROR: Unknown first protein on line %u: '%s'\n", lineNumber,
                   firstName.c_str());
        if (!second)
            printf("ReadSEQSIMMatrix ERROR: Unknown second protein on line %u: '%s'\n",
                   lineNumber, secondName.c_str());
        if (!first || !second) {
            ok = false;
            continue;
        }
        const ProteinNode* variable = group == v ? first : second;
        const ProteinNode* reference = group == v ? second : first;
        matrix(variable->id, reference->id) = value;
        progress.Step(false);
    }
    if (diagnostics.warnings() > 0)
        diagnostics.summary("%u of %u lines skipped: not a list of protein pairs with similarities?",
                            diagnostics.warnings(), lineNumber);
    if (ok)
        puts("ReadSEQSIMMatrix: ... Done!");
    else
        puts("ReadSEQSIMMatrix: There were errors.");
    return ok;
}

void DataHolder::_TransferBLASTScores() {
    unsigned v = _varGroup(), r = _refGroup();
    const uint32_t varCount = _nodeCount(v), refCount = _nodeCount(r);
    if (!proteins->hasBLAST) {
        // A table of invalid entries only would change no combined score:
        // it is not built (a gigabyte at ten thousand proteins).
        puts("DataHolder: No BLAST data present, using dummy entries...");
        return;
    }
    blastScores.resize(varCount + 1, refCount + 1);
    puts("DataHolder: Transferring BLAST lookup matrix...");
    ProgressBar progress(refCount);
    blastScores.at(0, 0) = 0.0;
    uint32_t used = 0, invalid = 0;
    double sum = 0.0, lowest = -1.0, highest = -1.0;
    const Matrix<double>& raw = proteins->blastMatrix;
    for (const ProteinNode* reference : proteins->nodesById[r]) {
        for (const ProteinNode* variable : proteins->nodesById[v]) {
            const ProteinNode* row = reference->group == 0 ? reference : variable;
            const ProteinNode* column = reference->group == 0 ? variable : reference;
            double value = raw(column->blastIndex, row->blastIndex);
            blastScores.at(variable->id, reference->id) = value;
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
    for (uint32_t id = 1; id <= refCount; ++id)
        blastScores.at(0, id) = -1.0;
    for (uint32_t id = 1; id <= varCount; ++id)
        blastScores.at(id, 0) = -1.0;

    double total = double(refCount) * varCount;
    printf("BLAST: Score Sum: %f  (used %u entries, %.3f%%)\n", sum, used, used / total * 100.0);
    printf("BLAST: Score Avg: %f\n", sum / (total - invalid));
    printf("BLAST: Score Lowest: %f\n", lowest);
    printf("BLAST: Score Highest: %f\n", highest);
    printf("BLAST: Invalid Entries: %u  (%.3f%%)\n", invalid, invalid / total * 100.0);
}

void DataHolder::_TransferConnectionMatrix(unsigned g) {
    printf("DataHolder: Transferring connection lookup matrix, group %u ...\n", g);
    const Matrix<uint8_t>& connections = proteins->connMatrix[g];
    const uint32_t width = connections.width, height = connections.height;
    // The matrix holds exactly the network's links (a work file that holds
    // anything else is rebuilt), so the tables are set from the links: a
    // walk over every element cost seconds at ten thousand proteins.
    // Row i, bit j of connOutBits and row i, column j of connOut: a link
    // from i to j; connIn holds the same link in row j, column i.
    connOutBits[g].resize((width + 63) / 64, height);
    connIn[g].resize(width, height);
    connOut[g].resize(width, height);
    for (const ProteinNode* source : proteins->nodesById[g]) {
        const uint32_t from = source->id;
        for (const Node* successor : source->successors) {
            const uint32_t to = static_cast<const ProteinNode*>(successor)->id;
            connOutBits[g].at(to / 64, from) |= uint64_t(1) << (to % 64);
            connOut[g].at(to, from) = 1;
            connIn[g].at(from, to) = 1;
        }
    }
    // The inverted table is read by nothing and no longer built; its line
    // stays, as users know it.
    puts("DataHolder: Generating inverted matrix...");
}

bool DataHolder::_AnyOneWayEdge() const {
    for (unsigned group = 0; group < 2; ++group)
        for (const ProteinNode* node : proteins->nodesById[group])
            for (const Node* successor : node->successors)
                if (!successor->successors.count(const_cast<ProteinNode*>(node)))
                    return true;
    return false;
}

void DataHolder::_FillNeighborVector(unsigned g) {
    printf("DataHolder: Setting up node neighbors vector, group %u ...\n", g);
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
    neighborStart[g].assign(2, 0);
    neighborIds[g].clear();
    for (ProteinNode* node : proteins->nodesById[g]) {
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
            const bool out = node->successors.count(neighbor) != 0;
            const bool in = node->predecessors.count(neighbor) != 0;
            if (out && in)
                append(node->mutualNeighbors, neighbor);
            else if (out)
                append(node->outNeighbors, neighbor);
            else if (in)
                append(node->inNeighbors, neighbor);
        }
        neighborIds[g].insert(neighborIds[g].end(), node->neighbors.ids.begin(),
                              node->neighbors.ids.end());
        neighborStart[g].push_back(uint32_t(neighborIds[g].size()));
    }
}

void DataHolder::_FillGEDScoreArray() {
    gedCost[0] = 0.0;
    for (int code : {1, 2, 3})
        gedCost[code] = settings.edgeRemovedGEDScore;
    for (int code : {4, 8, 12})
        gedCost[code] = settings.edgeAddedGEDScore;
    for (int code : {5, 10, 15})
        gedCost[code] = settings.edgeSubstitutedGEDScore;
    for (int code : {6, 9})
        gedCost[code] = settings.edgeFlippedGEDScore;
    for (int code : {7, 11})
        gedCost[code] = settings.edgeUndirectedToDirectedGEDScore;
    for (int code : {13, 14})
        gedCost[code] = settings.edgeDirectedToUndirectedGEDScore;
    gedCost[kNodeAddedTally] = settings.nodeAddedGEDScore;
    gedCost[kNodeRemovedTally] = settings.nodeRemovedGEDScore;
}

void DataHolder::_CalcMisc() {
    unsigned v = _varGroup(), r = _refGroup();
    for (unsigned g = 0; g < 2; ++g)
        maxNodeId[g] = maxDegree[g] = edgeCount[g] = 0;
    firstNotPrematched = 0;
    bool firstNotPrematchedFound = false;

    for (unsigned group : {r, v}) {
        const std::vector<ProteinNode*>& nodes = proteins->nodesById[group];
        for (size_t i = 0; i < nodes.size(); ++i) {
            ProteinNode* node = nodes[i];
            uint32_t degree = uint32_t(node->adjacent.size());
            maxNodeId[group] = std::max(maxNodeId[group], node->id);
            maxDegree[group] = std::max(maxDegree[group], degree);
            edgeCount[group] += degree;
            if (group == v && !firstNotPrematchedFound && !node->prematched) {
                firstNotPrematchedFound = true;
                firstNotPrematched = uint32_t(i);
                printf("DataHolder: First not prematched index: %u\n", firstNotPrematched);
            }
        }
    }
    if (!firstNotPrematchedFound)
        firstNotPrematched = std::min(_nodeCount(v), _nodeCount(r));

    bool prematchOk0 = _CheckPrematch(0);
    bool prematchOk1 = _CheckPrematch(1);
    if (!prematchOk0 || !prematchOk1) {
        puts("DataHolder: WARNING: Node prematching is messed up, disabling that altogether.");
        firstNotPrematched = 0;
        for (unsigned g = 0; g < 2; ++g)
            for (ProteinNode* node : proteins->nodesById[g])
                node->prematched = false;
    }

    // directedEdges was set before the connection tables, which depend on it.
    if (!directedEdges)
        puts("DataHolder: Graphs have only undirected edges, can use faster GED calculation.");
    else
        puts("DataHolder: Graphs have directed edges, using slower GED calculation.");

    // Every linked pair was counted from both of its ends.
    for (unsigned g = 0; g < 2; ++g)
        edgeCount[g] /= 2;
    totalEdgeCount = edgeCount[0] + edgeCount[1];
    printf("DataHolder: Total edge count: %u\n", totalEdgeCount);

    double maxEdgeCost = -1.0;
    for (unsigned code = 1; code < kEdgeStateCodes; ++code)
        maxEdgeCost = std::max(maxEdgeCost, gedCost[code]);
    double maxNodeCost = std::max({-1.0, gedCost[kNodeAddedTally], gedCost[kNodeRemovedTally]});
    worstGEDScore = maxNodeCost * (double(_nodeCount(v)) + double(_nodeCount(r))) +
                    double(totalEdgeCount) * maxEdgeCost;
    printf("DataHolder: Worst GED score: %f\n", worstGEDScore);
}

bool DataHolder::_CheckPrematch(unsigned g) {
    bool consistent = true;
    const std::vector<ProteinNode*>& nodes = proteins->nodesById[g];
    const std::vector<ProteinNode*>& others = proteins->nodesById[1 - g];
    for (size_t i = 0; i < nodes.size(); ++i) {
        ProteinNode* node = nodes[i];
        if (i >= firstNotPrematched && node->prematched) {
            printf("DataHolder: WARNING: Prematched node id out-of-order, ignoring: %s in network "
                   "%u\n",
                   node->proto->name.c_str(), g + 1);
            node->prematched = false;
        }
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
    const size_t length = size_t(_nodeCount(v)) + _nodeCount(r);
    auto fill = [length](NodeMapping& mapping, const std::vector<ProteinNode*>& nodes) {
        mapping.ids.clear();
        for (const ProteinNode* node : nodes)
            mapping.ids.push_back(node->id);
        mapping.ids.resize(length, 0);
        mapping.hashValid = false;
    };
    fill(refMapping, proteins->nodesById[r]);
    fill(varMapping, proteins->nodesById[v]);
    for (unsigned g : {0u, 1u}) {
        nodeById[g].assign(1, nullptr);
        nodeById[g].insert(nodeById[g].end(), proteins->nodesById[g].begin(), proteins->nodesById[g].end());
    }
}

void DataHolder::_SetupNodeDistanceMatrix() {
    unsigned v = _varGroup(), r = _refGroup();
    const uint32_t varCount = _nodeCount(v), refCount = _nodeCount(r);
    puts("DataHolder: Precalculating node distance scores...");
    ProgressBar progress(refCount + 1);
    nodeDistScores.resize(varCount + 1, refCount + 1);
    nodeDistScores.at(0, 0) = 0.0;
    for (uint32_t id = 1; id <= refCount; ++id)
        nodeDistScores.at(0, id) = settings.pairNullValue;
    for (uint32_t id = 1; id <= varCount; ++id)
        nodeDistScores.at(id, 0) = settings.pairNullValue;
    progress.Step(false);
    const std::vector<ProteinNode*>& variables = proteins->nodesById[v];
    std::vector<NodeDegreeLogs> variableLogs;
    std::vector<uint32_t> variableIds;
    for (const ProteinNode* variable : variables) {
        variableLogs.push_back(nodeDegreeLogs(variable));
        variableIds.push_back(variable->id);
    }
    for (const ProteinNode* reference : proteins->nodesById[r]) {
        double* row = nodeDistScores.row(reference->id);
        const NodeDegreeLogs referenceLogs = nodeDegreeLogs(reference);
        for (size_t k = 0; k < variableLogs.size(); ++k)
            row[variableIds[k]] = nodeDegreeDistance(variableLogs[k], referenceLogs);
        progress.Step(false);
    }
}

void DataHolder::_SetupGraphletMatrix() {
    unsigned v = _varGroup(), r = _refGroup();
    const uint32_t width = _nodeCount(v) + 1, height = _nodeCount(r) + 1;
    if (!proteins->hasGraphlets) {
        graphletScores.resize(width, height);
        puts("DataHolder: No graphlet data present, using node distance values...");
        for (uint32_t y = 0; y < height; ++y)
            std::copy(nodeDistScores.row(y), nodeDistScores.row(y) + width, graphletScores.row(y));
        return;
    }
    const std::string workFile = GraphletWorkFile();
    printf("DataHolder: Setting up graphlet score lookup matrix (file: %s)...\n", workFile.c_str());
    Matrix<double> m;
    if (!readFittingWorkFile(workFile, width, height, settings.pairNullValue, m)) {
        _PrecalcGraphletScores(m);
        if (!settings.noWorkfiles && m.writeToFile(workFile, false))
            printf("DataHolder: Dumped graphlet score lookup matrix to file %s\n", workFile.c_str());
    }
    copyToLookup(m, graphletScores);
}

void DataHolder::_PrecalcGraphletScores(Matrix<double>& m) {
    unsigned v = _varGroup(), r = _refGroup();
    const std::vector<ProteinNode*>& variableNodes = proteins->nodesById[v];
    const std::vector<ProteinNode*>& referenceNodes = proteins->nodesById[r];
    m.reset(uint32_t(variableNodes.size()) + 1, uint32_t(referenceNodes.size()) + 1, 0.0);

    puts("DataHolder: Precalculating graphlet scores...");
    ProgressBar progress(m.height);
    GraphletRowCalculator calculator(variableNodes);
    GraphletRowContext context{&progress, {}, &referenceNodes, &m, &calculator};

    m(0, 0) = 0.0;
    for (const ProteinNode* reference : referenceNodes)
        m(0, reference->id) = settings.pairNullValue;
    for (const ProteinNode* variable : variableNodes)
        m(variable->id, 0) = settings.pairNullValue;
    progress.Step(false);

    if (threadPool) {
        {
            std::lock_guard<ThreadPool> hold(*threadPool);
            for (size_t i = 0; i < referenceNodes.size(); ++i)
                threadPool->addJobUnsafe(_CalcGrletMatrixRow, reinterpret_cast<void*>(i), &context,
                                         nullptr);
        }
        threadPool->waitUntilEmpty();
    } else {
        MTRand unusedRng(0);
        for (size_t i = 0; i < referenceNodes.size(); ++i)
            _CalcGrletMatrixRow(unusedRng, reinterpret_cast<void*>(i), &context, nullptr);
    }
}

void DataHolder::_CalcCombinedScores() {
    puts("DataHolder: Precalculating BLAST & graphlets combined score...");
    const uint64_t width = nodeDistScores.width, height = nodeDistScores.height;
    combinedScores.resize(width, height);
    const bool withSeqSim = settings.pairWeightSeqSim > 0 && seqSimScores.width != 0;
    const bool withBlast = blastScores.data != nullptr;
    for (uint64_t y = 0; y < height; ++y) {
        for (uint64_t x = 0; x < width; ++x) {
            double blast = withBlast ? blastScores.at(x, y) : -1.0;
            double combined;
            if (blast >= 0 && blast <= settings.thresholdBLAST) {
                combined = blast;
            } else {
                combined = nodeDistScores.at(x, y) * settings.pairWeightNodeDist +
                           graphletScores.at(x, y) * settings.pairWeightGraphlets;
                if (withSeqSim)
                    combined += seqSimScores.at(x, y) * settings.pairWeightSeqSim;
            }
            combinedScores.at(x, y) = combined;
        }
    }
    StepTimes::table("blastScores (released)", uint64_t(blastScores.height << blastScores.shift) * sizeof(double));
    blastScores.clear();
    puts("DataHolder: BLAST matrix cleared, no longer needed");
}
