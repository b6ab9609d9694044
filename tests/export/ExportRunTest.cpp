// --export end to end: networkx reads the GraphML of a seeded run and finds
// the report's figures, the SIF export of the same alignment holds the same
// nodes and edges, whole documents of a scored alignment are pinned, and
// paths that cannot take an export are refused before anything is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "main/RunFixtures.h"
#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;

namespace {

// Names with every character XML escapes; group B's first one looks escaped already.
const std::set<std::string> kProteinsA = {"a&1", "b<2>", "c\"3'", "d>4"};
const std::set<std::string> kProteinsB = {"x&amp;1", "y>2", "z3", "w4", "v5"};

// A: a triangle with a tail (4 links). B: a square with a tail (5 links). No
// mapping keeps every link of A, so each kind of edge shows up.
void writeSpecialNamePair() {
    // B has no triangle, so at least one of A's three triangle links is lost. At most 3 links are
    // conserved, which leaves at least 2 of B's 5 links without a counterpart.
    testsupport::writeFile("a.sif", "a&1 u b<2>\nb<2> u c\"3'\nc\"3' u a&1\nc\"3' u d>4\n");
    testsupport::writeFile("b.sif", "x&amp;1 u y>2\ny>2 u z3\nz3 u w4\nw4 u x&amp;1\nx&amp;1 u v5\n");
}

std::vector<std::string> specialPairArgs(std::vector<std::string> extra) {
    // The fixed seed and the small population and iteration limit keep the search short and
    // repeatable. The caller's own options go at the end.
    std::vector<std::string> args = {"--groups", "A",  "B",         "--sif",   "a.sif", "A",      "--sif",
                                     "b.sif",    "B",  "--threads", "2",       "--pop", "4",      "--no-workfiles",
                                     "--seed",   "26", "--maxiter", "3"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// What read_graphml.py prints, by its first field.
std::map<std::string, std::vector<std::string>> readWithNetworkx(const std::string& graphml) {
    // A separate program parses the file, so a mistake in the writer cannot be hidden by a reader
    // that shares it. A failed run is reported but does not stop the test; the facts may then be
    // empty and the later checks fail too.
    RunResult read = testsupport::runProgram(
        NETWORKX_PYTHON, {std::string(TOLVAR_SOURCE_DIR) + "/tests/export/read_graphml.py", graphml});
    EXPECT_EQ(read.exitCode, 0) << NETWORKX_PYTHON << " could not read the export (python3-networkx missing?)\n"
                                << read.errors;
    std::map<std::string, std::vector<std::string>> facts;
    // The whole line is kept under its first field, so field 0 of a stored line is still the kind
    // of fact and the data starts at field 1.
    for (const std::string& line : splitLines(read.output)) facts[line.substr(0, line.find('\t'))].push_back(line);
    return facts;
}

// The SIF export and its node table in read_graphml.py's lines.
std::vector<std::string> sifLines(const std::string& sif, const std::string& table) {
    std::vector<std::string> nodes, edges;
    const std::vector<std::string> rows = splitLines(readFile(table));
    // These runs get no similarity file, so the table must have no similarity column; the field
    // numbers below rely on that.
    EXPECT_EQ(rows.at(0), "id\tprotein1\tprotein2\tprematched\tnetwork\tprotein");
    std::set<std::string> ids;
    for (size_t k = 1; k < rows.size(); ++k) {
        std::vector<std::string> fields = splitFields(rows[k]);
        // Makes fields 4 and 5 exist even if a row splits into fewer.
        fields.resize(6);
        ids.insert(fields[0]);
        // An empty protein1 marks an unaligned protein, which is described by its network and
        // protein columns; any other row is a pair.
        nodes.push_back("node\t" + fields[0] + (fields[1].empty() ? "\tunaligned\t" + fields[4] + "\t" + fields[5]
                                                                  : "\tpair\t" + fields[1] + "\t" + fields[2]));
    }
    for (const std::string& line : splitLines(readFile(sif))) {
        const std::vector<std::string> fields = splitFields(line);
        // Ids stand at the even places of a line, with the kind between them, and each must have a
        // row in the node table. A line with a single field is a node without edges, and two
        // fields fail the size check below.
        for (size_t k = 0; k < fields.size(); k += 2) EXPECT_TRUE(ids.count(fields[k])) << line;
        // The links have no direction here, so the smaller id goes first and an edge gives the
        // same line whichever end it was written from.
        if (fields.size() == 3)
            edges.push_back("edge\t" + std::min(fields[0], fields[2]) + "\t" + fields[1] + "\t" +
                            std::max(fields[0], fields[2]));
        else
            EXPECT_EQ(fields.size(), 1u) << line;
    }
    // Nodes and edges are sorted apart and the edges appended, to match the order in which the
    // caller joins the GraphML facts.
    std::sort(nodes.begin(), nodes.end());
    std::sort(edges.begin(), edges.end());
    nodes.insert(nodes.end(), edges.begin(), edges.end());
    return nodes;
}

// The value of the report's measure line "## <name>: ...".
std::string reportMeasure(const std::string& report, const std::string& name) {
    const std::vector<std::string> lines = linesStartingWith(report, "## " + name + ":");
    // A missing or repeated measure gives an empty string. std::stod throws on that, so a caller
    // should check for it before converting.
    if (lines.size() != 1) return "";
    return lines[0].substr(lines[0].find_last_of(' ') + 1);
}

}  // namespace

TEST(ExportRun, NetworkxReadsTheReportsFiguresAndTheSifOfTheSameAlignmentAgrees) {
    ScopedTempDir dir;
    writeSpecialNamePair();
    // Besides the export, this run leaves the report run.state.txt and the alignment
    // run.state.alignment.tsv, which the scoring run below reads.
    RunResult run = runTolvar(specialPairArgs({"--save", "run.state", "--export", "net.graphml"}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "Writing network to 'net.graphml' ...\n"));
    const std::string report = readFile("run.state.txt");
    const std::string ec = reportMeasure(report, "EC");
    ASSERT_FALSE(ec.empty()) << report;

    std::map<std::string, std::vector<std::string>> facts = readWithNetworkx("net.graphml");
    EXPECT_EQ(facts["directed"], std::vector<std::string>{"directed\t0"});
    std::map<std::string, std::string> graphValues;
    for (const std::string& line : facts["graph"]) {
        const std::vector<std::string> fields = splitFields(line);
        graphValues[fields.at(1)] = fields.at(2);
    }
    for (const char* measure : {"EC", "ICS", "S3", "LCCS"}) {
        SCOPED_TRACE(measure);
        // Both sides are compared as numbers, so notation may differ, but with no tolerance: the
        // export must carry the same rounded value as the report.
        EXPECT_EQ(std::stod(graphValues[measure]), std::stod(reportMeasure(report, measure)));
    }

    // Gathers the proteins of each network from pairs and unaligned nodes alike. The names hold
    // characters that XML escapes, so they match the inputs only if they survive writing and
    // parsing unchanged.
    std::set<std::string> proteins[2];
    for (const std::string& line : facts["node"]) {
        const std::vector<std::string> fields = splitFields(line);
        ASSERT_EQ(fields.size(), 5u) << line;
        if (fields[2] == "pair") {
            proteins[0].insert(fields[3]);
            proteins[1].insert(fields[4]);
            EXPECT_EQ(fields[1], "A:" + fields[3] + "|B:" + fields[4]);
        } else {
            // For an unaligned node field 3 is the network's label and field 4 the protein.
            proteins[fields[3] == "A" ? 0 : 1].insert(fields[4]);
            EXPECT_EQ(fields[1], fields[3] + ":" + fields[4]);
        }
    }
    EXPECT_EQ(proteins[0], kProteinsA);
    EXPECT_EQ(proteins[1], kProteinsB);
    // The label takes 20 characters and the number is read from offset 27, so this depends on the
    // padding of the report's columns.
    const unsigned aligned = std::stoul(linesStartingWith(report, "## Aligned proteins:").at(0).substr(27));
    // A pair is one node for two proteins. With 3 aligned, for example, 4 + 5 - 3 gives 6 nodes.
    // As the sets above are complete, this count also rules out a protein that sits in two nodes.
    EXPECT_EQ(facts["node"].size(), kProteinsA.size() + kProteinsB.size() - aligned);

    // Each link of A is either conserved or only-A, which makes 4, and each of B conserved or
    // only-B, which makes 5. An EC of 0.75 would mean 3 conserved edges; the comparison allows for
    // the rounding of the printed figure.
    std::map<std::string, unsigned> kinds;
    for (const std::string& line : facts["edge"]) ++kinds[splitFields(line).at(2)];
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds["conserved"] + kinds["only-A"], 4u);
    EXPECT_EQ(kinds["conserved"] + kinds["only-B"], 5u);
    // G1 is A, the network with fewer proteins.
    EXPECT_NEAR(double(kinds["conserved"]), std::stod(ec) * 4, 1e-4);

    // Scoring the saved alignment instead of searching again makes both exports describe the same
    // pairs. The other save name keeps the first run's files as they are.
    RunResult scored = runTolvar(specialPairArgs(
        {"--save", "score.state", "--score", "run.state.alignment.tsv", "--export", "net.sif"}));
    ASSERT_EQ(scored.exitCode, 0) << scored.output;
    std::vector<std::string> graphmlLines = facts["node"];
    graphmlLines.insert(graphmlLines.end(), facts["edge"].begin(), facts["edge"].end());
    EXPECT_EQ(sifLines("net.sif", "net.sif.nodes.tsv"), graphmlLines);
}

// Each refusal comes from the option itself: no network is read, no file written.
TEST(ExportRun, RefusesAPathThatCannotTakeTheExportBeforeTheRun) {
    struct Case {
        std::string path;
        std::string message;
    };
    // The last ending decides, so net.graphml.tmp is refused, and .sif fails because no name
    // stands before the ending. The final row has a usable path of its own, but the node table
    // that goes with a SIF export would land on a directory.
    const Case cases[] = {
        {"net.txt", "Error: Option \"export\": 'net.txt' ends in neither .graphml nor .sif\n"},
        {"net.graphml.tmp", "Error: Option \"export\": 'net.graphml.tmp' ends in neither .graphml nor .sif\n"},
        {".sif", "Error: Option \"export\": '.sif' ends in neither .graphml nor .sif\n"},
        {"", "Error: Option \"export\": the parameter is empty\n"},
        {"absent/net.graphml",
         "Error: Option \"export\": 'absent/net.graphml' cannot be written: No such file or directory\n"},
        {"taken.graphml", "Error: Option \"export\": 'taken.graphml' cannot be written: Is a directory\n"},
        {"net.sif", "Error: Option \"export\": 'net.sif.nodes.tsv' cannot be written: Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh directory for each case, so that the listing below shows what this run alone
        // left behind.
        ScopedTempDir dir;
        writePerfectPair();
        // Directories under these names stand in the way of the export itself and of the SIF node
        // table.
        std::filesystem::create_directory("taken.graphml");
        std::filesystem::create_directory("net.sif.nodes.tsv");
        RunResult run = runTolvar(networkArgs({"--save", "run.state", "--export", c.path}));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(contains(run.output, "Option: export\n" + c.message)) << run.output;
        // The network option is not even announced, which shows that the refusal came before the
        // inputs were read.
        EXPECT_FALSE(contains(run.output, "Option: sif")) << run.output;
        // The directory must hold exactly what was set up: no state, no report, and no file left
        // over from testing whether the path can be written.
        std::set<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(".")) left.insert(entry.path().filename());
        EXPECT_EQ(left, (std::set<std::string>{"a.sif", "b.sif", "taken.graphml", "net.sif.nodes.tsv"}));
    }
}

// Upper-case endings name the same formats.
TEST(ExportRun, WritesTheFormatTheEndingNamesInAnyCase) {
    ScopedTempDir dir;
    writePerfectPair();
    for (const char* path : {"NET.GraphML", "NET.SIF"}) {
        SCOPED_TRACE(path);
        RunResult run = runTolvar(networkArgs({"--save", "run.state", "--export", path}));
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    // The GraphML is checked just for its root element and the SIF for its whole text. Protein w
    // of B has no partner, so its link to z is only-B. The node table's name is the path as typed
    // with an ending added, capitals included.
    EXPECT_TRUE(contains(readFile("NET.GraphML"), "<graphml"));
    EXPECT_EQ(readFile("NET.SIF"), "A:x|B:x\tconserved\tA:y|B:y\nA:y|B:y\tconserved\tA:z|B:z\nA:z|B:z\tonly-B\tB:w\n");
    EXPECT_TRUE(testsupport::fileExists("NET.SIF.nodes.tsv"));
}

// Directed A: s -> t, t <-> u<&>, s -> u<&>. Directed B: v -> s, v <-> w, w -> x.
// --score pairs t with v and u<&> with w; prematching pairs s with s.
TEST(ExportRun, ScoringWritesTheWholeDocumentsOfTheAlignment) {
    // Two of A's three links are conserved, so EC is 2/3. B has two links among the paired
    // proteins, both conserved, so ICS is 2/2, and S3 is 2/(3 + 2 - 2). The pair of s with s has
    // similarity 0 because the similarity file has no line for it. The graph is declared
    // undirected, and directions are carried as edge data, left out for a network that lacks the
    // link.
    const std::string graphml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\"\n"
        "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
        "    xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
        "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n"
        "  <key id=\"graph0\" for=\"graph\" attr.name=\"EC\" attr.type=\"double\"/>\n"
        "  <key id=\"graph1\" for=\"graph\" attr.name=\"ICS\" attr.type=\"double\"/>\n"
        "  <key id=\"graph2\" for=\"graph\" attr.name=\"S3\" attr.type=\"double\"/>\n"
        "  <key id=\"graph3\" for=\"graph\" attr.name=\"LCCS\" attr.type=\"double\"/>\n"
        "  <key id=\"node0\" for=\"node\" attr.name=\"protein1\" attr.type=\"string\"/>\n"
        "  <key id=\"node1\" for=\"node\" attr.name=\"protein2\" attr.type=\"string\"/>\n"
        "  <key id=\"node2\" for=\"node\" attr.name=\"similarity\" attr.type=\"double\"/>\n"
        "  <key id=\"node3\" for=\"node\" attr.name=\"prematched\" attr.type=\"boolean\"/>\n"
        "  <key id=\"node4\" for=\"node\" attr.name=\"network\" attr.type=\"string\"/>\n"
        "  <key id=\"node5\" for=\"node\" attr.name=\"protein\" attr.type=\"string\"/>\n"
        "  <key id=\"edge0\" for=\"edge\" attr.name=\"kind\" attr.type=\"string\"/>\n"
        "  <key id=\"edge1\" for=\"edge\" attr.name=\"direction-A\" attr.type=\"string\"/>\n"
        "  <key id=\"edge2\" for=\"edge\" attr.name=\"direction-B\" attr.type=\"string\"/>\n"
        "  <graph id=\"alignment\" edgedefault=\"undirected\">\n"
        "    <data key=\"graph0\">0.666667</data>\n"
        "    <data key=\"graph1\">1</data>\n"
        "    <data key=\"graph2\">0.666667</data>\n"
        "    <data key=\"graph3\">0.666667</data>\n"
        "    <node id=\"A:s|B:s\">\n"
        "      <data key=\"node0\">s</data>\n"
        "      <data key=\"node1\">s</data>\n"
        "      <data key=\"node2\">0</data>\n"
        "      <data key=\"node3\">true</data>\n"
        "    </node>\n"
        "    <node id=\"A:t|B:v\">\n"
        "      <data key=\"node0\">t</data>\n"
        "      <data key=\"node1\">v</data>\n"
        "      <data key=\"node2\">0.8</data>\n"
        "      <data key=\"node3\">false</data>\n"
        "    </node>\n"
        "    <node id=\"A:u&lt;&amp;&gt;|B:w\">\n"
        "      <data key=\"node0\">u&lt;&amp;&gt;</data>\n"
        "      <data key=\"node1\">w</data>\n"
        "      <data key=\"node2\">0.25</data>\n"
        "      <data key=\"node3\">false</data>\n"
        "    </node>\n"
        "    <node id=\"B:x\">\n"
        "      <data key=\"node4\">B</data>\n"
        "      <data key=\"node5\">x</data>\n"
        "    </node>\n"
        "    <edge source=\"A:s|B:s\" target=\"A:t|B:v\">\n"
        "      <data key=\"edge0\">conserved</data>\n"
        "      <data key=\"edge1\">forward</data>\n"
        "      <data key=\"edge2\">backward</data>\n"
        "    </edge>\n"
        "    <edge source=\"A:s|B:s\" target=\"A:u&lt;&amp;&gt;|B:w\">\n"
        "      <data key=\"edge0\">only-A</data>\n"
        "      <data key=\"edge1\">forward</data>\n"
        "    </edge>\n"
        "    <edge source=\"A:t|B:v\" target=\"A:u&lt;&amp;&gt;|B:w\">\n"
        "      <data key=\"edge0\">conserved</data>\n"
        "      <data key=\"edge1\">both</data>\n"
        "      <data key=\"edge2\">both</data>\n"
        "    </edge>\n"
        "    <edge source=\"A:u&lt;&amp;&gt;|B:w\" target=\"B:x\">\n"
        "      <data key=\"edge0\">only-B</data>\n"
        "      <data key=\"edge2\">forward</data>\n"
        "    </edge>\n"
        "  </graph>\n"
        "</graphml>\n";
    // SIF has no escaping, so u<&> stands here as it was read, unlike in the GraphML.
    const std::string sif =
        "A:s|B:s\tconserved\tA:t|B:v\n"
        "A:s|B:s\tonly-A\tA:u<&>|B:w\n"
        "A:t|B:v\tconserved\tA:u<&>|B:w\n"
        "A:u<&>|B:w\tonly-B\tB:x\n";
    // Where the GraphML leaves out a value, the table keeps an empty cell, so each row has all
    // seven columns. The similarity column is there because this run gets a similarity file.
    const std::string nodeTable =
        "id\tprotein1\tprotein2\tsimilarity\tprematched\tnetwork\tprotein\n"
        "A:s|B:s\ts\ts\t0\ttrue\t\t\n"
        "A:t|B:v\tt\tv\t0.8\tfalse\t\t\n"
        "A:u<&>|B:w\tu<&>\tw\t0.25\tfalse\t\t\n"
        "B:x\t\t\t\t\tB\tx\n";
    struct Case {
        std::string path;
        std::map<std::string, std::string> files;
    };
    // A run takes one export path, so each format gets its own run on the same inputs. The SIF
    // case checks two files.
    const Case cases[] = {
        {"net.graphml", {{"net.graphml", graphml}}},
        {"net.sif", {{"net.sif", sif}, {"net.sif.nodes.tsv", nodeTable}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ScopedTempDir dir;
        // A link that goes both ways is written as two lines, one for each direction.
        testsupport::writeFile("a.sif", "s d t\nt d u<&>\nu<&> d t\ns d u<&>\n");
        testsupport::writeFile("b.sif", "v d s\nv d w\nw d v\nw d x\n");
        testsupport::writeFile("sim.txt", "t v 0.8\nu<&> w 0.25\n");
        testsupport::writeFile("pairs.tsv", "t\tv\nu<&>\tw\n");
        RunResult run = runTolvar({"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B", "--seqsim",
                                   "sim.txt", "A", "--no-workfiles", "--threads", "1", "--score", "pairs.tsv",
                                   "--save", "score.state", "--export", c.path});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_TRUE(contains(run.output, "Writing network to '" + c.path + "' ...\n"));
        for (const auto& file : c.files) EXPECT_EQ(readFile(file.first), file.second) << file.first;
    }
}

// Names that differ only in bytes XML cannot carry escape alike; their nodes
// keep ids of their own ("#2" and on, past any name that already ends so),
// so networkx reads every node and edge, each node with its proteins.
TEST(ExportRun, NodesWhoseNamesEscapeAlikeKeepIdsOfTheirOwn) {
    ScopedTempDir dir;
    // These three bytes are the UTF-8 form of U+FFFD, the replacement character.
    const std::string replaced = "f\xEF\xBF\xBDg";  // what XML shows of f\x01g and f\x02g
    // The third protein really bears the name that a simple "#2" suffix would produce, so
    // numbering the duplicates without looking at the other names would give one id twice.
    testsupport::writeFile("a.sif", "f\x01g u h\nf\x02g u h\n" + replaced + "#2 u h\n");
    testsupport::writeFile("b.sif", "p u q\n");
    testsupport::writeFile("pairs.tsv", "h\tp\n");
    RunResult run = runTolvar({"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B", "--threads", "2",
                               "--no-workfiles", "--score", "pairs.tsv", "--save", "run.state", "--export",
                               "net.graphml"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, std::vector<std::string>> facts = readWithNetworkx("net.graphml");
    // The first of the two names that look alike keeps the plain id, the real "#2" name keeps its
    // own, and the second lookalike moves on to "#3". The protein value still shows the replaced
    // text without a number, so the suffix changes the id alone.
    EXPECT_EQ(facts["node"], (std::vector<std::string>{
                                 "node\tA:" + replaced + "\tunaligned\tA\t" + replaced,
                                 "node\tA:" + replaced + "#2\tunaligned\tA\t" + replaced + "#2",
                                 "node\tA:" + replaced + "#3\tunaligned\tA\t" + replaced,
                                 "node\tA:h|B:p\tpair\th\tp",
                                 "node\tB:q\tunaligned\tB\tq",
                             }));
    // Three links from h to the unaligned proteins of A and one from p to q. If two nodes shared
    // an id, the reader would merge them and their edges, and fewer than 4 would be left.
    EXPECT_EQ(facts["edge"].size(), 4u);
}
