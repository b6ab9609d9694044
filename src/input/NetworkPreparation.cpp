#include <cmath>
#include <cstdio>

#include "base/ProgressBar.h"
#include "input/ProteinHolder.h"
#include "settings/UserSettings.h"

bool ProteinHolder::Prepare() {
    unsigned size0 = unsigned(nodesByName[0].size());
    unsigned size1 = unsigned(nodesByName[1].size());
    printf("Group sizes: {name->Node} = [%u, %u]\n", size0, size1);
    if (size0 == 0 || size1 == 0) {
        puts("ERROR: At least one network is empty. Did the files load correctly?");
        return false;
    }
    printf("Raw BLAST matrix size: %u\n", blastMatrix.width * blastMatrix.height);
    printf("Raw BLAST matrix group sizes: [%u, %u]\n", unsigned(blastNodes[0].size()), unsigned(blastNodes[1].size()));
    if (hasBLAST) {
        if (blastNodes[0].size() != size0) {
            puts("Prepare: Different amount of BLAST matrix entries and proteins!");
            return false;
        }
        if (blastMatrix.height != blastNodes[0].size() || blastMatrix.width != blastNodes[1].size()) {
            puts("Prepare: BLAST matrix has incorrect size!");
            return false;
        }
    }
    _SetupNodeIDs();
    if (!_CheckNodes()) return false;
    puts("Prepare: Everything good!");
    if (hasGraphlets) _PrecalcGraphletLogs();
    _PrecalcDegreeLogs();
    _SetupConnectivityMatrix(0);
    _SetupConnectivityMatrix(1);
    return true;
}

bool ProteinHolder::_CheckNodes() {
    unsigned errors = 0;
    for (unsigned group = 0; group < 2; ++group) {
        for (auto& entry : nodesByName[group]) {
            const ProteinNode* node = entry.second;
            bool good = node->proto != nullptr && node->id != 0 && node->group == group && !entry.first.empty();
            if (good && hasGraphlets) good = node->proto->hasSignature;
            if (good && hasBLAST) {
                good = node->blastIndex < blastNodes[group].size() && blastNodes[group][node->blastIndex] == node;
            }
            if (!good) {
                printf("Prepare: Something is wrong with %s\n", entry.first.c_str());
                printf("Prepare: %s\n", _NodeFault(*node, group, entry.first).c_str());
                ++errors;
            }
        }
    }
    if (errors == 0) return true;
    printf("Prepare: %u ERRORS!\n", errors);
    return false;
}

std::string ProteinHolder::_NodeFault(const ProteinNode& node, unsigned group, const std::string& name) const {
    std::string groupText = "group " + std::to_string(group);
    if (!groupNames[group].empty()) groupText += " (" + groupNames[group] + ")";
    if (name.empty()) return "a protein of " + groupText + " has an empty name";
    std::string where = "'" + name + "' of " + groupText;
    if (node.proto && hasGraphlets && !node.proto->hasSignature)
        return where + " has no graphlet signature, though signatures were loaded";
    if (hasBLAST && !(node.blastIndex < blastNodes[group].size() && blastNodes[group][node.blastIndex] == &node))
        return where + " is not in the BLAST matrix";
    return where + " was not registered completely (no prototype, id or group)";
}

void ProteinHolder::_PrecalcDegreeLogs() {
    for (unsigned group = 0; group < 2; ++group) {
        for (auto& entry : nodesByName[group]) {
            const ProteinNode* node = entry.second;
            node->proto->logInDegree = std::log(double(node->predecessors.size()) + 1.0);
            node->proto->logOutDegree = std::log(double(node->successors.size()) + 1.0);
        }
    }
}

void ProteinHolder::_SetupConnectivityMatrix(unsigned group) {
    printf("Setting up connectivity matrix for group %u ...\n", group);
    uint32_t side = uint32_t(nodesByName[group].size()) + 1;
    Matrix<uint8_t>& matrix = connMatrix[group];
    if (_ReadConnectivityMatrixBin(group)) {
        if (matrix.width == side && matrix.height == side && _ConnectivityMatrixMatches(group)) return;
        printf("Connectivity work file of group %u does not match the network, rebuilding it\n", group);
    }

    matrix.reset(side, side);
    ProgressBar progress(side - 1);
    for (auto& entry : nodesByName[group]) {
        const ProteinNode* source = entry.second;
        for (const Node* target : source->successors) {
            matrix(source->id, static_cast<const ProteinNode*>(target)->id) = 1;
        }
        progress.Step();
    }
    _WriteConnectivityMatrixBin(group);
}

// The work file's name covers the names and degrees only: a file written
// under other ids (another partner network or prematching) or for a network
// rewired with the same degrees has that name too.
bool ProteinHolder::_ConnectivityMatrixMatches(unsigned group) const {
    const Matrix<uint8_t>& matrix = connMatrix[group];
    size_t edges = 0;
    for (auto& entry : nodesByName[group]) {
        const ProteinNode* source = entry.second;
        for (const Node* target : source->successors) {
            if (matrix(source->id, static_cast<const ProteinNode*>(target)->id) != 1) return false;
        }
        edges += source->successors.size();
    }
    size_t ones = 0;
    for (uint8_t value : matrix.data) {
        if (value > 1) return false;
        ones += value;
    }
    return ones == edges;
}

bool ProteinHolder::_ReadConnectivityMatrixBin(unsigned group) {
    return connMatrix[group].readFromFile(_MakeConnectivityMatrixFilename(nodesByName[group]));
}

bool ProteinHolder::_WriteConnectivityMatrixBin(unsigned group) {
    if (settings.noWorkfiles != 0) return false;
    return connMatrix[group].writeToFile(_MakeConnectivityMatrixFilename(nodesByName[group]), true);
}
