/*
 * Turns two networks loaded by name into data that can be indexed by id. Prepare checks the sizes,
 * has _SetupNodeIDs number the nodes, lets _CheckNodes validate each of them and then stores the
 * logarithms. Numbering has to precede the check, which rejects id 0, and the logarithms come last
 * because they dereference prototypes that the check has found to be non-null. Every failure
 * prints its cause and returns false.
 */
#include <cmath>
#include <cstdio>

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
        // Only group 0 is compared by count here. A group 1 protein that is absent from the BLAST
        // list is caught by _CheckNodes through its blastIndex.
        if (blastNodes[0].size() != size0) {
            puts("Prepare: Different amount of BLAST matrix entries and proteins!");
            return false;
        }
        // Rows belong to group 0 and columns to group 1, so BLAST lists of 3 and 5 proteins need
        // height 3 and width 5; a transposed matrix is refused.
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
    return true;
}

// A group without a single signature was given none at all: one line says
// so instead of one per protein.
bool ProteinHolder::_LacksAllSignatures(unsigned group) const {
    // Without a signature file nothing can be lacking, so the answer is false even though no
    // protein has a signature.
    if (!hasGraphlets) return false;
    for (auto& entry : nodesByName[group])
        if (entry.second->proto && entry.second->proto->hasSignature) return false;
    return true;
}

bool ProteinHolder::_CheckNodes() {
    unsigned errors = 0;
    for (unsigned group = 0; group < 2; ++group) {
        const bool lacksAll = _LacksAllSignatures(group);
        if (lacksAll) {
            const char* name = groupNames[group].empty() ? "<GroupName>" : groupNames[group].c_str();
            printf("Prepare: ERROR: group %u has no graphlet signatures; once one network has them, both need them "
                   "(--grsig <file> %s or --grsig-auto %s)\n",
                   group, name, name);
            ++errors;
        }
        for (auto& entry : nodesByName[group]) {
            const ProteinNode* node = entry.second;
            bool good = node->proto != nullptr && node->id != 0 && node->group == group && !entry.first.empty();
            // A group that lacks all signatures has already counted one error, so its proteins are
            // not blamed one by one.
            if (good && hasGraphlets && !lacksAll) good = node->proto->hasSignature;
            if (good && hasBLAST) {
                // The range test must come first, because a node outside the BLAST list still
                // holds kNoBlastIndex and would index far past the end. The list entry must then
                // point back to this very node.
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
    // The first matching reason wins, so a node lacking both its signature and its BLAST entry is
    // reported for the signature.
    if (node.proto && hasGraphlets && !node.proto->hasSignature && !_LacksAllSignatures(group))
        return where + " has no graphlet signature, though signatures were loaded";
    if (hasBLAST && !(node.blastIndex < blastNodes[group].size() && blastNodes[group][node.blastIndex] == &node))
        return where + " is not in the BLAST matrix";
    return where + " was not registered completely (no prototype, id or group)";
}

void ProteinHolder::_PrecalcDegreeLogs() {
    for (unsigned group = 0; group < 2; ++group) {
        for (auto& entry : nodesByName[group]) {
            const ProteinNode* node = entry.second;
            // Adding 1 keeps a protein without edges at ln 1 = 0 instead of minus infinity; three
            // predecessors give ln 4, about 1.386.
            node->proto->logInDegree = std::log(double(node->predecessors.size()) + 1.0);
            node->proto->logOutDegree = std::log(double(node->successors.size()) + 1.0);
        }
    }
}
