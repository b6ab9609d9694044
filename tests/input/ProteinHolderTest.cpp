/*
 * Loads small networks into a ProteinHolder and checks which nodes, links and ids come out. The
 * main path runs from SIF text, which fills the per-group maps and edge sets, to Prepare, which
 * numbers the nodes from 1. idsInOrder turns that numbering into one comparable string, so it is
 * called after Prepare. Other tests cover lookups that may or may not create a node, dropped
 * self-loops, and what outlives Cleanup.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"

using testsupport::writeFile;

namespace {

class ProteinRegistry : public InputFixture {
protected:
    // Loads "B d C, C d D" into group 0 and "A d C, D d E" into group 1.
    void loadPrematchExample() {
        loadSif(proteins, "g0.sif", 0, "B d C\nC d D\n");
        loadSif(proteins, "g1.sif", 1, "A d C\nD d E\n");
    }

    // A prematched C with id 1 gives "C=1* ", a B with id 3 that was not prematched gives "B=3 ",
    // so expected strings end in a space.
    std::string idsInOrder(unsigned group) const {
        std::string text;
        for (const ProteinNode* node : proteins.nodesById[group]) {
            text += node->proto->name + "=" + std::to_string(node->id) + (node->prematched ? "* " : " ");
        }
        return text;
    }
};

TEST_F(ProteinRegistry, EdgeSets) {
    struct Case {
        const char* name;
        unsigned undirected;
        const char* content;
    };
    // Each case leaves A and B with one successor, one predecessor and one
    // adjacent node: each other.
    const Case cases[] = {
        {"both directions", 0, "A d B\nB d A\n"},
        {"one edge stored both ways", 1, "A d B\n"},
        {"repeated edges", 1, "A d B\nA d B\nB d A\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        settings.forceUndirectedEdges = row.undirected;
        // A fresh holder for each row keeps the edges of one case out of the next.
        ProteinHolder holder(settings);
        loadSif(holder, "f.sif", 0, row.content);
        Node* a = holder.Get(0, "A", false);
        Node* b = holder.Get(0, "B", false);
        ASSERT_TRUE(a != nullptr && b != nullptr);
        for (Node* node : {a, b}) {
            Node* other = node == a ? b : a;
            // With forceUndirectedEdges at 0 it takes both lines of the file to fill both
            // directions; at 1 the single line "A d B" must also yield B to A. Repeated edges
            // collapse because these are sets.
            EXPECT_EQ(std::set<Node*>({other}), node->successors);
            EXPECT_EQ(node->successors, node->predecessors);
            EXPECT_EQ(node->successors, node->adjacent);
        }
    }
}

TEST_F(ProteinRegistry, GetCreatesOnlyWhenAsked) {
    EXPECT_EQ(nullptr, proteins.Get(0, "A", false));
    EXPECT_TRUE(proteins.nodesByName[0].empty());
    EXPECT_TRUE(proteins.protos[0].empty());

    // A signature line is a name followed by 73 counts, so index 72 below is the last one.
    std::string line = "A";
    for (unsigned k = 0; k < 73; ++k) line += " 7";
    writeFile("f.sigs", line + "\n");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(proteins.ReadGraphletSigs("f.sigs", 1));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, proteins.Get(1, "A", false));

    // Reading signatures made no node, but the node created now takes up the proto they filled.
    // Its id stays 0 until Prepare numbers it.
    ProteinNode* node = proteins.Get(1, "A", true);
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(proteins.protos[1].at("A"), node->proto);
    EXPECT_EQ(7u, node->proto->graphletCounts[72]);
    EXPECT_EQ(1u, node->group);
    EXPECT_EQ(0u, node->id);
    EXPECT_EQ(kNoBlastIndex, node->blastIndex);
    EXPECT_EQ(node, proteins.Get(1, "A", true));
    EXPECT_EQ(nullptr, proteins.Get(0, "A", false));
}

// The loop is dropped, but a protein whose only link it was stays in the
// network, without links, like an unlinked node of a LEDA file.
TEST_F(ProteinRegistry, SelfLoopsKeepTheirProteinWithoutLinks) {
    // A has nothing but its loop, while B also has a link to C that must survive.
    writeFile("f.sif", "A d A\nB d C\nB d B\n");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(proteins.ReadNetworkSIF("f.sif", 0));
    EXPECT_EQ("ReadNetwork: Skipping A self-loop\nReadNetwork: Skipping B self-loop\n"
              "ReadNetworkSIF: f.sif -> 1 connections (group 0)\n",
              testing::internal::GetCapturedStdout());
    const ProteinNode* a = proteins.Get(0, "A", false);
    ASSERT_NE(nullptr, a);
    EXPECT_TRUE(a->adjacent.empty());
    EXPECT_TRUE(a->successors.empty());
    EXPECT_EQ(1u, proteins.protos[0].count("A"));
    ProteinNode* b = proteins.Get(0, "B", false);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(1u, b->adjacent.size());
    EXPECT_EQ(0u, b->adjacent.count(b));
}

// Names found in both groups are numbered first, in name order, with one id for both: C=1, D=2.
// Each group then continues from 3 by itself, so id 3 is B in group 0 but A in group 1.
TEST_F(ProteinRegistry, PrematchingGivesEqualNamesTheFirstIds) {
    loadPrematchExample();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(proteins.Prepare());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("Prematched nodes with name: C\nPrematched nodes with name: D\n"
                                             "Total nodes prematched: 2\nPrepare: Everything good!\n"));
    EXPECT_EQ("C=1* D=2* B=3 ", idsInOrder(0));
    EXPECT_EQ("C=1* D=2* A=3 E=4 ", idsInOrder(1));
}

// C and D still get equal ids, 2 and 3, but only because one name sorts before them in each group;
// the missing stars show they are not matched.
TEST_F(ProteinRegistry, WithoutPrematchingIdsFollowNameOrder) {
    settings.matchSameNames = 0;
    loadPrematchExample();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(proteins.Prepare());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string::npos, output.find("Prematched nodes"));
    EXPECT_NE(std::string::npos, output.find("Total nodes prematched: 0\n"));
    EXPECT_EQ("B=1 C=2 D=3 ", idsInOrder(0));
    EXPECT_EQ("A=1 C=2 D=3 E=4 ", idsInOrder(1));
}

TEST_F(ProteinRegistry, NamesMatchExactlyAndByteWise) {
    // "abc" and "ABC" differ; byte order puts upper case first.
    loadSif(proteins, "g0.sif", 0, "abc d x\n");
    // The second protein is registered as X: the text from the bar on is not part of its name, so
    // it gives no match with group 0's abc.
    loadSif(proteins, "g1.sif", 1, "ABC d X|abc\n");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(proteins.Prepare());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Total nodes prematched: 0\n"));
    EXPECT_EQ("abc=1 x=2 ", idsInOrder(0));
    EXPECT_EQ("ABC=1 X=2 ", idsInOrder(1));
}

TEST_F(ProteinRegistry, CleanupKeepsNodesAndIds) {
    loadPrematchExample();
    writeFile("f.blast", "3 4\n1 B 1 C 1 D 2 A 2 C 2 D 2 E\n1 2 3 4\n5 6 7 8\n9 10 11 12\n");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(proteins.ReadBLASTMatrix("f.blast", ProteinHolder::WorkFile::kUnused));
    ASSERT_TRUE(proteins.Prepare());
    testing::internal::GetCapturedStdout();
    proteins.Cleanup();
    EXPECT_TRUE(proteins.blastMatrix.data.empty());
    EXPECT_EQ(0u, proteins.blastMatrix.width);
    EXPECT_TRUE(proteins.blastNodes[0].empty());
    EXPECT_TRUE(proteins.blastNodes[1].empty());
    EXPECT_EQ("C=1* D=2* B=3 ", idsInOrder(0));
    EXPECT_EQ(4u, proteins.nodesByName[1].size());
    // D is the third protein of group 0 in the BLAST header, hence index 2 counted from 0. The
    // index stays although the matrix is gone.
    EXPECT_EQ(2u, proteins.Get(0, "D", false)->blastIndex);
}

}  // namespace
