#include <gtest/gtest.h>

#include "InputFixture.h"

using testsupport::writeFile;

namespace {

class NetworkReaders : public InputFixture {};

TEST_F(NetworkReaders, NtwLines) {
    struct Case {
        const char* name;
        const char* group0;
        const char* group1;
        const char* content;
        const char* output;  // before the closing count line
        unsigned connections;
        const char* edges0;
        const char* edges1;
    };
    const Case cases[] = {
        {"header line is never an edge", "Gr0", "Gr1", "Gr0 H I\nGr0 A B\nGr1 C D\n", "", 2, "A>B", "C>D"},
        {"group words are case-sensitive", "Gr0", "gr1", "h\nGr1 A B\ngr1 C D\n", "ReadNetwork: Unknown group Gr1\n", 1,
         "", "C>D"},
        {"no group names set", "", "", "h\nGr0 A B\n", "ReadNetwork: Unknown group Gr0\n", 0, "", ""},
        {"first group name wins", "G", "G", "h\nG A B\n", "", 1, "A>B", ""},
        {"extra words ignored", "Gr0", "Gr1", "h\nGr0 A B x y\n", "", 1, "A>B", ""},
        {"tabs and carriage returns", "Gr0", "Gr1", "h\r\nGr0\tA\tB\r\n", "", 1, "A>B", ""},
        {"names cut at the first bar", "Gr0", "Gr1", "h\nGr0 X|1 Y\nGr0 X|2 Z|a|b\n", "", 2, "X>Y X>Z", ""},
        {"self-loop skipped", "Gr0", "Gr1", "h\nGr0 A A|x\n", "ReadNetwork: Skipping A self-loop\n", 0, "", ""},
        {"duplicates counted, stored once", "Gr0", "Gr1", "h\nGr0 A B\nGr0 A B\n", "", 2, "A>B", ""},
        {"short and blank lines skipped", "Gr0", "Gr1", "h\nGr0 A\n\n  \nGr1\nGr1 C D\n",
         "ReadNetwork: Skipping line 2 of f.ntw: expected a group and two proteins\n"
         "ReadNetwork: Skipping line 5 of f.ntw: expected a group and two proteins\n",
         1, "", "C>D"},
        {"empty file", "Gr0", "Gr1", "", "", 0, "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ProteinHolder holder(settings);
        holder.SetGroupNames(row.group0, row.group1);
        writeFile("f.ntw", row.content);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(holder.ReadNetwork("f.ntw"));
        EXPECT_EQ(std::string(row.output) + "ReadNetwork: f.ntw -> " + std::to_string(row.connections) + " connections\n",
                  testing::internal::GetCapturedStdout());
        EXPECT_EQ(row.edges0, describeEdges(holder, 0));
        EXPECT_EQ(row.edges1, describeEdges(holder, 1));
    }
}

TEST_F(NetworkReaders, SifTriples) {
    struct Case {
        const char* name;
        const char* content;
        const char* output;  // before the closing count line
        unsigned connections;
        const char* edges;
    };
    const Case cases[] = {
        {"one interaction over two lines", "A u\nB\n", "", 1, "A>B B>A"},
        {"unknown type warned, loaded undirected", "A pp B\n",
         "ReadNetwork: WARNING: Unknown interaction type 'pp', assuming undirected!\n", 1, "A>B B>A"},
        {"types are case-insensitive", "A Directed B\nC DirectedEdge D\nE UNDIRECTEDEDGE F\n", "", 3,
         "A>B C>D E>F F>E"},
        {"undirected self-loop reported once", "A u A\n", "ReadNetwork: Skipping A self-loop\n", 0, ""},
        {"repeated interaction counted twice", "A d B\nA d B\n", "", 2, "A>B"},
        {"incomplete last triple dropped", "A d B\nC d\n", "", 1, "A>B"},
        {"names cut at the first bar", "P1|sp d P2|tr\n", "", 1, "P1>P2"},
        {"empty file", "", "", 0, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ProteinHolder holder(settings);
        writeFile("f.sif", row.content);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(holder.ReadNetworkSIF("f.sif", 1));
        EXPECT_EQ(std::string(row.output) + "ReadNetworkSIF: f.sif -> " + std::to_string(row.connections) +
                      " connections (group 1)\n",
                  testing::internal::GetCapturedStdout());
        EXPECT_EQ("", describeEdges(holder, 0));
        EXPECT_EQ(row.edges, describeEdges(holder, 1));
    }
}

TEST_F(NetworkReaders, EdgeListLines) {
    struct Case {
        const char* name;
        const char* content;
        const char* errors;
        unsigned connections;
        const char* edges;
    };
    const Case cases[] = {
        {"two columns, undirected", "A B\nB\tC\n", "", 2, "A>B B>A B>C C>B"},
        {"further columns ignored", "A B 0.9 x\n", "", 1, "A>B B>A"},
        {"comments, blank lines, carriage returns", "# A B\n\n  \nA B\r\n", "", 1, "A>B B>A"},
        {"one column reported with its line", "A B\nC\n", "ReadEdgeList: Skipping line 2 of f.el: expected two proteins\n",
         1, "A>B B>A"},
        {"names cut at the first bar, self-loop skipped", "P1|sp P2|tr\nA A\n", "", 1, "P1>P2 P2>P1"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ProteinHolder holder(settings);
        writeFile("f.el", row.content);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(holder.ReadNetworkEdgeList("f.el", 1));
        EXPECT_EQ(row.errors, testing::internal::GetCapturedStderr());
        EXPECT_NE(testing::internal::GetCapturedStdout().find("ReadEdgeList: f.el -> " + std::to_string(row.connections) +
                                                               " connections (group 1)\n"),
                  std::string::npos);
        EXPECT_EQ(row.edges, describeEdges(holder, 1));
    }
}

TEST_F(NetworkReaders, LedaGraphs) {
    const std::string head = "LEDA.GRAPH\nstring\nshort\n";
    const std::string nodes = "3\n|{A}|\n|{B|x}|\n|{C}|\n";
    struct Case {
        const char* name;
        std::string content;
        bool loads;
        const char* errors;
        const char* edges;
    };
    const Case cases[] = {
        {"undirected", head + "-2\n" + nodes + "2\n1 2 0 |{}|\n2 3 0 |{}|\n", true, "", "A>B B>A B>C C>B"},
        {"directed", head + "-1\n" + nodes + "1\n3 1 0 |{}|\n", true, "", "C>A"},
        {"no direction line: directed", head + nodes + "1\n1 2 0 |{}|\n", true, "", "A>B"},
        {"comments and a node without links", "# made by hand\n" + head + "-2\n" + nodes + "0\n", true, "", ""},
        {"no header", "GRAPH\n", false, "ReadLEDA ERROR: f.gw line 1: no LEDA.GRAPH header\n", ""},
        {"node index out of range", head + "-2\n" + nodes + "1\n1 4 0 |{}|\n", false,
         "ReadLEDA ERROR: f.gw line 10: expected an edge line with two node numbers from 1 to 3\n", ""},
        {"bad node line", head + "3\n|{A}|\nB\n", false, "ReadLEDA ERROR: f.gw line 6: expected a node line |{name}|\n",
         ""},
        {"cut short", head + "-2\n" + nodes + "2\n1 2 0 |{}|\n", false, "ReadLEDA ERROR: f.gw line 10: missing edge lines\n",
         ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ProteinHolder holder(settings);
        writeFile("f.gw", row.content);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(holder.ReadNetworkLEDA("f.gw", 0), row.loads);
        EXPECT_EQ(row.errors, testing::internal::GetCapturedStderr());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(row.edges, describeEdges(holder, 0));
        // Every listed node is loaded, linked or not; a damaged file loads nothing.
        EXPECT_EQ(holder.nodesByName[0].size(), row.loads ? 3u : 0u);
    }
}

TEST_F(NetworkReaders, MissingFilesFailAndLoadNothing) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(proteins.ReadNetwork("none.ntw"));
    EXPECT_FALSE(proteins.ReadNetworkSIF("none.sif", 0));
    EXPECT_EQ("ReadNetwork ERROR: File not found: none.ntw\nReadNetworkSIF ERROR: File not found: none.sif\n",
              testing::internal::GetCapturedStdout());
    EXPECT_TRUE(proteins.nodesByName[0].empty());
    EXPECT_TRUE(proteins.nodesByName[1].empty());
}

TEST_F(NetworkReaders, FilesAccumulateInOneGroup) {
    loadSif(proteins, "a.sif", 0, "A d B\n");
    loadSif(proteins, "b.sif", 0, "B d C\n");
    EXPECT_EQ("A>B B>C", edges(0));
}

}  // namespace
