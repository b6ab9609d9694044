/*
 * Covers the network readers for four text formats: NTW, SIF, edge list and LEDA. Each table row
 * writes a small file, loads it into a new holder and compares the result, the warnings and the
 * edges that describeEdges lists. Summaries and some older-style messages go to stdout, while
 * warnings with file name and line number go to stderr. The three line- or word-based readers skip
 * what they cannot use and still succeed; the LEDA reader refuses a damaged file as a whole. The
 * remaining tests cover the limit on warnings, missing files and several files in one group.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"

using testsupport::writeFile;

namespace {

class NetworkReaders : public InputFixture {};

// An NTW line is a group word and two proteins, and gives one directed edge. The first line is a
// header whatever it says, so an edge there is lost and only warned about.
TEST_F(NetworkReaders, NtwLines) {
    struct Case {
        const char* name;
        const char* group0;
        const char* group1;
        const char* content;
        const char* output;  // before the closing count line
        // Counts accepted lines, not stored edges: the same edge given twice counts 2 but appears
        // once in edges0.
        unsigned connections;
        const char* edges0;
        const char* edges1;
        // The complete stderr text, so an empty string demands that no warning is printed.
        const char* errors;
    };
    const Case cases[] = {
        {"header line is never an edge", "Gr0", "Gr1", "Gr0 H I\nGr0 A B\nGr1 C D\n", "", 2, "A>B", "C>D",
         "ReadNetwork: f.ntw:1: looks like an edge of group Gr0, but the first line is the header\n"
         "ReadNetwork: f.ntw: 1 of 3 lines doubted or skipped\n"},
        {"group words are case-sensitive", "Gr0", "gr1", "h\nGr1 A B\ngr1 C D\n", "ReadNetwork: Unknown group Gr1\n", 1,
         "", "C>D",
         "ReadNetwork: f.ntw:2: unknown group 'Gr1' (the groups are 'Gr0' and 'gr1'), skipped\n"
         "ReadNetwork: f.ntw: 1 of 3 lines doubted or skipped\n"},
        {"no group names set", "", "", "h\nGr0 A B\n", "ReadNetwork: Unknown group Gr0\n", 0, "", "",
         "ReadNetwork: f.ntw:2: unknown group 'Gr0' (the groups are '' and ''), skipped\n"
         "ReadNetwork: f.ntw: 1 of 2 lines doubted or skipped: no --groups given?\n"},
        {"other group names", "Gr0", "Gr1", "h\nX A B\nX C D\n",
         "ReadNetwork: Unknown group X\nReadNetwork: Unknown group X\n", 0, "", "",
         "ReadNetwork: f.ntw:2: unknown group 'X' (the groups are 'Gr0' and 'Gr1'), skipped\n"
         "ReadNetwork: f.ntw:3: unknown group 'X' (the groups are 'Gr0' and 'Gr1'), skipped\n"
         "ReadNetwork: f.ntw: 2 of 3 lines doubted or skipped: other group names than --groups gives?\n"},
        {"first group name wins", "G", "G", "h\nG A B\n", "", 1, "A>B", "", ""},
        {"extra words ignored", "Gr0", "Gr1", "h\nGr0 A B x y\n", "", 1, "A>B", "", ""},
        {"tabs and carriage returns", "Gr0", "Gr1", "h\r\nGr0\tA\tB\r\n", "", 1, "A>B", "", ""},
        {"names cut at the first bar", "Gr0", "Gr1", "h\nGr0 X|1 Y\nGr0 X|2 Z|a|b\n", "", 2, "X>Y X>Z", "", ""},
        {"self-loop skipped", "Gr0", "Gr1", "h\nGr0 A A|x\n", "ReadNetwork: Skipping A self-loop\n", 0, "", "", ""},
        {"duplicates counted, stored once", "Gr0", "Gr1", "h\nGr0 A B\nGr0 A B\n", "", 2, "A>B", "", ""},
        {"short and blank lines skipped", "Gr0", "Gr1", "h\nGr0 A\n\n  \nGr1\nGr1 C D\n", "", 1, "", "C>D",
         "ReadNetwork: f.ntw:2: expected a group and two proteins, skipped\n"
         "ReadNetwork: f.ntw:5: expected a group and two proteins, skipped\n"
         "ReadNetwork: f.ntw: 2 of 4 lines doubted or skipped\n"},
        {"a two-column edge list", "Gr0", "Gr1", "A B\nC D\nE F\n", "", 0, "", "",
         "ReadNetwork: f.ntw:2: expected a group and two proteins, skipped\n"
         "ReadNetwork: f.ntw:3: expected a group and two proteins, skipped\n"
         "ReadNetwork: f.ntw: 2 of 3 lines doubted or skipped: a two-column edge list?\n"},
        {"byte-order mark before the header", "Gr0", "Gr1", "\xEF\xBB\xBFGr0 H I\nGr0 A B\n", "", 1, "A>B", "",
         "ReadNetwork: f.ntw:1: looks like an edge of group Gr0, but the first line is the header\n"
         "ReadNetwork: f.ntw: 1 of 2 lines doubted or skipped\n"},
        {"empty file", "Gr0", "Gr1", "", "", 0, "", "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ProteinHolder holder(settings);
        // The names must be set before reading, because the reader matches each line's first word
        // against them. With the same name for both, group 0 is tried first and takes the edge.
        holder.SetGroupNames(row.group0, row.group1);
        writeFile("f.ntw", row.content);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // True even if every line was skipped; only the count and the warnings show that nothing
        // was loaded.
        EXPECT_TRUE(holder.ReadNetwork("f.ntw"));
        EXPECT_EQ(row.errors, testing::internal::GetCapturedStderr());
        EXPECT_EQ(std::string(row.output) + "ReadNetwork: f.ntw -> " + std::to_string(row.connections) + " connections\n",
                  testing::internal::GetCapturedStdout());
        EXPECT_EQ(row.edges0, describeEdges(holder, 0));
        EXPECT_EQ(row.edges1, describeEdges(holder, 1));
    }
}

// SIF is read as a stream of words taken in threes: source, type, target. Line ends do not
// separate interactions, which is why "A u" and "B" on two lines make one, and why a file with
// another number of columns slips out of step.
TEST_F(NetworkReaders, SifTriples) {
    struct Case {
        const char* name;
        const char* content;
        const char* output;  // before the closing count line
        // An undirected interaction counts once although it stores an edge each way.
        unsigned connections;
        const char* edges;
        const char* errors;
    };
    const Case cases[] = {
        {"one interaction over two lines", "A u\nB\n", "", 1, "A>B B>A", ""},
        {"unknown type warned, loaded undirected", "A pp B\n",
         "ReadNetwork: WARNING: Unknown interaction type 'pp', assuming undirected!\n", 1, "A>B B>A",
         "ReadNetworkSIF: f.sif:1: unknown interaction type 'pp' between A and B\n"
         "ReadNetworkSIF: f.sif: 1 of 1 interaction types unknown: loaded as undirected\n"},
        {"types are case-insensitive", "A Directed B\nC DirectedEdge D\nE UNDIRECTEDEDGE F\n", "", 3,
         "A>B C>D E>F F>E", ""},
        {"undirected self-loop reported once", "A u A\n", "ReadNetwork: Skipping A self-loop\n", 0, "", ""},
        {"repeated interaction counted twice", "A d B\nA d B\n", "", 2, "A>B", ""},
        {"incomplete last triple dropped", "A d B\nC d\n", "", 1, "A>B",
         "ReadNetworkSIF: f.sif:2: an incomplete interaction at the end of the file, dropped\n"
         "ReadNetworkSIF: f.sif: the last interaction has only 2 of 3 words: a truncated file?\n"},
        {"names cut at the first bar", "P1|sp d P2|tr\n", "", 1, "P1>P2", ""},
        {"a header line", "source interaction target\nA d B\nC d D\n",
         "ReadNetwork: WARNING: Unknown interaction type 'interaction', assuming undirected!\n", 3,
         "A>B C>D source>target target>source",
         "ReadNetworkSIF: f.sif:1: unknown interaction type 'interaction' between source and target\n"
         "ReadNetworkSIF: f.sif: 1 of 3 interaction types unknown: a header line?\n"},
        {"a two-column edge list", "A B\nC D\nE F\n",
         "ReadNetwork: WARNING: Unknown interaction type 'b', assuming undirected!\n"
         "ReadNetwork: WARNING: Unknown interaction type 'e', assuming undirected!\n",
         2, "A>C C>A D>F F>D",
         "ReadNetworkSIF: f.sif:1: unknown interaction type 'b' between A and C\n"
         "ReadNetworkSIF: f.sif:3: unknown interaction type 'e' between D and F\n"
         "ReadNetworkSIF: f.sif: 2 of 2 interaction types unknown: a two-column edge list?\n"},
        {"a four-column table", "A d B 1\nC d D 1\nE d F 1\n",
         "ReadNetwork: WARNING: Unknown interaction type 'c', assuming undirected!\n"
         "ReadNetwork: WARNING: Unknown interaction type '1', assuming undirected!\n"
         "ReadNetwork: WARNING: Unknown interaction type 'f', assuming undirected!\n",
         4, "1>d A>B D>E E>D d>1",
         "ReadNetworkSIF: f.sif:2: unknown interaction type 'c' between 1 and d\n"
         "ReadNetworkSIF: f.sif:2: unknown interaction type '1' between D and E\n"
         "ReadNetworkSIF: f.sif:3: unknown interaction type 'f' between d and 1\n"
         "ReadNetworkSIF: f.sif: 3 of 4 interaction types unknown: a table of 4 columns?\n"},
        {"byte-order mark skipped", "\xEF\xBB\xBF" "A d B\n", "", 1, "A>B", ""},
        {"empty file", "", "", 0, "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ProteinHolder holder(settings);
        writeFile("f.sif", row.content);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Unknown types and a dropped last triple do not make the load fail.
        EXPECT_TRUE(holder.ReadNetworkSIF("f.sif", 1));
        EXPECT_EQ(row.errors, testing::internal::GetCapturedStderr());
        EXPECT_EQ(std::string(row.output) + "ReadNetworkSIF: f.sif -> " + std::to_string(row.connections) +
                      " connections (group 1)\n",
                  testing::internal::GetCapturedStdout());
        // Loading into group 1 must leave group 0 untouched.
        EXPECT_EQ("", describeEdges(holder, 0));
        EXPECT_EQ(row.edges, describeEdges(holder, 1));
    }
}

// Each line of an edge list is one undirected link between its first two words, so the A and B of
// one line give both A>B and B>A.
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
        {"one column reported with its line", "A B\nC\n",
         "ReadEdgeList: f.el:2: expected two proteins, skipped\nReadEdgeList: f.el: 1 of 2 lines skipped\n", 1,
         "A>B B>A"},
        {"a list of names", "# names\nA\nB\nC D\nE\n",
         "ReadEdgeList: f.el:2: expected two proteins, skipped\n"
         "ReadEdgeList: f.el:3: expected two proteins, skipped\n"
         "ReadEdgeList: f.el:5: expected two proteins, skipped\n"
         "ReadEdgeList: f.el: 3 of 4 lines skipped: one word per line?\n",
         1, "C>D D>C"},
        {"weighted lines with a short one: no guess", "A B 1\nB C 2\nD\n",
         "ReadEdgeList: f.el:3: expected two proteins, skipped\nReadEdgeList: f.el: 1 of 3 lines skipped\n", 2,
         "A>B B>A B>C C>B"},
        {"names cut at the first bar, self-loop skipped", "P1|sp P2|tr\nA A\n", "", 1, "P1>P2 P2>P1"},
        {"byte-order mark skipped", "\xEF\xBB\xBF" "A B\n", "", 1, "A>B B>A"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ProteinHolder holder(settings);
        writeFile("f.el", row.content);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(holder.ReadNetworkEdgeList("f.el", 1));
        EXPECT_EQ(row.errors, testing::internal::GetCapturedStderr());
        // Searches for the closing line instead of comparing everything, so other messages on
        // stdout do not matter here.
        EXPECT_NE(testing::internal::GetCapturedStdout().find("ReadEdgeList: f.el -> " + std::to_string(row.connections) +
                                                               " connections (group 1)\n"),
                  std::string::npos);
        EXPECT_EQ(row.edges, describeEdges(holder, 1));
    }
}

TEST_F(NetworkReaders, LedaGraphs) {
    const std::string head = "LEDA.GRAPH\nstring\nshort\n";
    // The second node carries a bar inside its braces and must come out as B.
    const std::string nodes = "3\n|{A}|\n|{B|x}|\n|{C}|\n";
    struct Case {
        const char* name;
        std::string content;
        bool loads;
        unsigned proteins;  // loaded, linked or not; a damaged file loads none
        const char* errors;
        const char* edges;
    };
    const Case cases[] = {
        {"undirected", head + "-2\n" + nodes + "2\n1 2 0 |{}|\n2 3 0 |{}|\n", true, 3, "", "A>B B>A B>C C>B"},
        {"directed", head + "-1\n" + nodes + "1\n3 1 0 |{}|\n", true, 3, "", "C>A"},
        {"no direction line: directed", head + nodes + "1\n1 2 0 |{}|\n", true, 3, "", "A>B"},
        {"comments and a node without links", "# made by hand\n" + head + "-2\n" + nodes + "0\n", true, 3, "", ""},
        {"byte-order mark skipped", "\xEF\xBB\xBF" + head + "-2\n" + nodes + "1\n1 2 0 |{}|\n", true, 3, "", "A>B B>A"},
        {"repeated names are one protein", head + "-2\n4\n|{A}|\n|{B|x}|\n|{C}|\n|{B}|\n2\n1 4 0 |{}|\n3 2 0 |{}|\n", true, 3,
         "ReadLEDA: f.gw:9: node 4 is named 'B' like the node of line 7: one protein\n"
         "ReadLEDA: f.gw: 1 of 4 node names repeat an earlier one\n",
         "A>B B>A B>C C>B"},
        {"unlabelled nodes", head + "-2\n3\n|{}|\n|{}|\n|{}|\n0\n", true, 1,
         "ReadLEDA: f.gw:7: node 2 is named '' like the node of line 6: one protein\n"
         "ReadLEDA: f.gw:8: node 3 is named '' like the node of line 6: one protein\n"
         "ReadLEDA: f.gw: 2 of 3 node names repeat an earlier one: nodes without labels?\n",
         ""},
        {"no header", "GRAPH\n", false, 0, "ReadLEDA: f.gw:1: no LEDA.GRAPH header\n", ""},
        {"node index out of range", head + "-2\n" + nodes + "1\n1 4 0 |{}|\n", false, 0,
         "ReadLEDA: f.gw:10: expected an edge line with two node numbers from 1 to 3\n", ""},
        {"bad node line", head + "3\n|{A}|\nB\n", false, 0, "ReadLEDA: f.gw:6: expected a node line |{name}|\n", ""},
        {"cut short", head + "-2\n" + nodes + "2\n1 2 0 |{}|\n", false, 0, "ReadLEDA: f.gw:10: missing edge lines\n", ""},
        // Numbers are read whole: strtol took "3x" as 3 and the stream "1.5" as 1.
        {"count with trailing text", head + "-2\n3x\n|{A}|\n", false, 0, "ReadLEDA: f.gw:5: expected the node count\n", ""},
        {"count with trailing blanks", head + "-2\n3 \t\n|{A}|\n|{B}|\n|{C}|\n0\n", true, 3, "", ""},
        {"edge count in hexadecimal", head + "-2\n" + nodes + "0x1\n1 2 0 |{}|\n", false, 0,
         "ReadLEDA: f.gw:9: expected the edge count\n", ""},
        {"fractional node number", head + "-2\n" + nodes + "1\n1.5 2 0 |{}|\n", false, 0,
         "ReadLEDA: f.gw:10: expected an edge line with two node numbers from 1 to 3\n", ""},
        {"more edge lines than counted", head + "-2\n" + nodes + "1\n1 2 0 |{}|\n2 3 0 |{}|\n# note\n3 1 0 |{}|\n", false, 0,
         "ReadLEDA: f.gw:11: 2 lines (11 to 13) beyond the 1 edges counted on line 9: count and lines disagree\n", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ProteinHolder holder(settings);
        writeFile("f.gw", row.content);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // A fault on an edge line shows up after the nodes were parsed, yet such a file must leave
        // no proteins behind. The reader therefore may not leave a partial graph in the holder
        // when it returns false.
        EXPECT_EQ(holder.ReadNetworkLEDA("f.gw", 0), row.loads);
        EXPECT_EQ(row.errors, testing::internal::GetCapturedStderr());
        // The text is not compared, but the call is needed to end the capture before the next row
        // starts one.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(row.edges, describeEdges(holder, 0));
        // Needed beside the edges, since a protein without links does not appear in describeEdges.
        EXPECT_EQ(row.proteins, holder.nodesByName[0].size());
    }
}

TEST_F(NetworkReaders, OnlyTheFirstWarningsArePrintedAndAllCounted) {
    std::string content;
    for (unsigned k = 0; k < 12; ++k) content += "A x" + std::to_string(k) + " B\n";
    writeFile("f.sif", content);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(proteins.ReadNetworkSIF("f.sif", 0));
    std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // Ten warnings are printed in full. The eleventh is replaced by a note, and the summary still
    // counts all 12, so a wrong format stays recognisable without flooding the terminal.
    EXPECT_NE(std::string::npos, errors.find("f.sif:10: unknown interaction type 'x9'"));
    EXPECT_EQ(std::string::npos, errors.find("f.sif:11:"));
    EXPECT_NE(std::string::npos, errors.find("ReadNetworkSIF: f.sif: further warnings are only counted\n"
                                             "ReadNetworkSIF: f.sif: 12 of 12 interaction types unknown"));
}

TEST_F(NetworkReaders, MissingFilesFailAndLoadNothing) {
    // The message for a missing file goes to stdout, unlike the warnings about its lines.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(proteins.ReadNetwork("none.ntw"));
    EXPECT_FALSE(proteins.ReadNetworkSIF("none.sif", 0));
    EXPECT_EQ("ReadNetwork ERROR: File not found: none.ntw\nReadNetworkSIF ERROR: File not found: none.sif\n",
              testing::internal::GetCapturedStdout());
    // A failed open must not create nodes in either group.
    EXPECT_TRUE(proteins.nodesByName[0].empty());
    EXPECT_TRUE(proteins.nodesByName[1].empty());
}

// A second file adds to the group instead of replacing it. B occurs in both files and stays one
// node, so the edges join up as A>B and B>C.
TEST_F(NetworkReaders, FilesAccumulateInOneGroup) {
    loadSif(proteins, "a.sif", 0, "A d B\n");
    loadSif(proteins, "b.sif", 0, "B d C\n");
    EXPECT_EQ("A>B B>C", edges(0));
}

}  // namespace
