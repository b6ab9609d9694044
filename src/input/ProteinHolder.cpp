/*
 * Creates, links and numbers the proteins of both groups, keeping the ordered map, the hash index
 * and the id lists in step. Get enters a new node into both lookups and ties it to its prototype,
 * and _AddPairByName builds edges on top of it. _SetupNodeIDs runs once the names are complete,
 * because a node created afterwards has id 0 until the numbering is repeated.
 */
#include "input/ProteinHolder.h"

#include <cstdio>

#include "settings/UserSettings.h"

ProteinHolder::ProteinHolder(const UserSettings& userSettings) : settings(userSettings) {}

ProteinHolder::~ProteinHolder() {
    // Nodes only borrow their prototypes, so both maps are emptied separately. The other
    // containers hold plain pointers to the same objects and must not delete them.
    for (unsigned group = 0; group < 2; ++group) {
        for (auto& entry : nodesByName[group]) delete entry.second;
        for (auto& entry : protos[group]) delete entry.second;
    }
}

void ProteinHolder::SetGroupNames(const std::string& name0, const std::string& name1) {
    groupNames[0] = name0;
    groupNames[1] = name1;
}

ProteinNode* ProteinHolder::Get(unsigned group, const std::string& name, bool create) {
    auto found = _nodeIndex[group].find(name);
    if (found != _nodeIndex[group].end()) return found->second;
    if (!create) return nullptr;
    ProteinNode* node = new ProteinNode(group, _GetProto(name, group));
    // The index keys view the map's own copy of the name, which never moves.
    _nodeIndex[group].emplace(nodesByName[group].emplace(name, node).first->first, node);
    return node;
}

NodePrototype* ProteinHolder::_GetProto(const std::string& name, unsigned group) {
    auto found = protos[group].find(name);
    // An existing prototype is reused, so what was read about a protein before its node existed
    // stays attached to the name.
    if (found != protos[group].end()) return found->second;
    NodePrototype* proto = new NodePrototype(name);
    protos[group].emplace(name, proto);
    return proto;
}

bool ProteinHolder::_AddPairByName(unsigned group, const std::string& nameA, const std::string& nameB) {
    if (nameA == nameB) {
        printf("ReadNetwork: Skipping %s self-loop\n", nameA.c_str());
        // The link is dropped, the protein kept: one whose only link is a
        // self-loop is still in the network, as a protein without links.
        Get(group, nameA, true);
        return false;
    }
    ProteinNode* a = Get(group, nameA, true);
    ProteinNode* b = Get(group, nameB, true);
    // The sets make a repeated edge harmless. adjacent is filled on both sides even for a directed
    // edge, whereas A -> B alone enters B into A's successors and A into B's predecessors.
    a->adjacent.insert(b);
    b->adjacent.insert(a);
    a->successors.insert(b);
    b->predecessors.insert(a);
    if (settings.forceUndirectedEdges != 0) {
        a->predecessors.insert(b);
        b->successors.insert(a);
    }
    return true;
}

void ProteinHolder::_SetupNodeIDs() {
    // Starts afresh so that a repeated preparation cannot list a node twice.
    for (unsigned group = 0; group < 2; ++group) {
        nodesById[group].clear();
        for (auto& entry : nodesByName[group]) entry.second->prematched = false;
    }
    unsigned prematchedPairs = 0;
    if (settings.matchSameNames != 0) {
        for (auto& entry : nodesByName[0]) {
            // The lookup must not create: a missing name means there is no partner, and a new node
            // would alter group 1.
            ProteinNode* partner = Get(1, entry.first, false);
            if (partner == nullptr) continue;
            printf("Prematched nodes with name: %s\n", entry.first.c_str());
            entry.second->prematched = true;
            partner->prematched = true;
            // Both partners are appended in the same step, so they share a position and thus an
            // id. With groups {A, B, C} and {B, C, D} the orders become B, C, A and B, C, D: B has
            // id 1 and C has id 2 in both.
            nodesById[0].push_back(entry.second);
            nodesById[1].push_back(partner);
            ++prematchedPairs;
        }
    }
    printf("Total nodes prematched: %u\n", prematchedPairs);

    for (unsigned group = 0; group < 2; ++group) {
        for (auto& entry : nodesByName[group]) {
            if (!entry.second->prematched) nodesById[group].push_back(entry.second);
        }
        // Numbering starts at 1 because 0 marks a node without an id, which _CheckNodes rejects.
        for (size_t k = 0; k < nodesById[group].size(); ++k) nodesById[group][k]->id = uint32_t(k + 1);
    }
}

void ProteinHolder::Cleanup() {
    blastMatrix.clear();
    for (unsigned group = 0; group < 2; ++group) {
        // Swapping with an empty temporary releases the memory; clear() would keep the capacity.
        std::vector<ProteinNode*>().swap(blastNodes[group]);
    }
}
