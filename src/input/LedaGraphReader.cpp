/*
 * Loads a LEDA graph file into one group's network in two phases. LedaLines hands out the content
 * lines and tracks the line number for messages, while ReadNetworkLEDA collects names and edges in
 * local lists and checks them against the counts in the file. Once the whole file has passed, the
 * nodes are created and the links added. The sections have to be read in file order: header,
 * types, optional direction, nodes, edges.
 */
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "base/NumberWord.h"
#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/ProteinHolder.h"

namespace {

// The lines of a LEDA file that carry content, with their 1-based numbers;
// '#' comment lines and blank lines are skipped.
class LedaLines {
public:
    // Stream and diagnostics are held by reference and must outlive this object.
    LedaLines(std::istream& in, InputDiagnostics& diagnostics) : _in(in), _diagnostics(diagnostics) {}

    bool next(std::string& line) {
        while (std::getline(_in, line)) {
            // Skipped lines are counted too, so the number matches the file as an editor shows it.
            ++_number;
            chompNewline(line);
            size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            line.erase(0, start);
            return true;
        }
        return false;
    }

    // Reads a line holding one whole number; false after reporting a missing
    // or malformed one.
    bool number(const char* what, int64_t& value) {
        std::string line;
        if (!next(line)) return fail(std::string("missing ") + what);
        // next has cut the leading blanks and does not return a blank line, so trimming the end
        // leaves the bare text.
        line.erase(line.find_last_not_of(" \t") + 1);
        if (readNumberWord(line, value) != NumberWord::kRead) return fail(std::string("expected ") + what);
        return true;
    }

    // The result is false in every case, so that a caller can report and give up in one return
    // statement. At the end of the file the reported number is that of the last line.
    bool fail(const std::string& what) const {
        _diagnostics.error(_number, "%s", what.c_str());
        return false;
    }

    // 1-based number of the line last read.
    unsigned number() const { return _number; }

private:
    std::istream& _in;
    InputDiagnostics& _diagnostics;
    unsigned _number = 0;
};

// "|{name}|" -> name; false when the line has no such label.
bool label(const std::string& line, std::string& name) {
    // The last closing mark is used, so a name may itself contain one. For |{P53}| it is found at
    // 5, which leaves 3 characters from position 2.
    size_t open = line.find("|{");
    size_t close = line.rfind("}|");
    if (open != 0 || close == std::string::npos || close < 2) return false;
    name = line.substr(2, close - 2);
    return true;
}

}  // namespace

bool ProteinHolder::ReadNetworkLEDA(const std::string& path, unsigned group) {
    TextInputStream in;
    if (!openTextInput("ReadLEDA", path, in, stderr, "ReadLEDA ERROR: File not found: ")) return false;
    InputDiagnostics diagnostics("ReadLEDA", path);
    LedaLines lines(in, diagnostics);
    std::string line;
    if (!lines.next(line) || line.compare(0, 10, "LEDA.GRAPH") != 0) return lines.fail("no LEDA.GRAPH header");
    std::string nodeType, edgeType;
    if (!lines.next(nodeType) || !lines.next(edgeType)) return lines.fail("missing the node and edge types");

    // Without the optional direction line (-1 directed, -2 undirected) a
    // LEDA graph is directed.
    int64_t nodeCount = 0;
    if (!lines.number("the node count", nodeCount)) return false;
    const bool undirected = nodeCount == -2;
    // With -2 and then 40, the graph is undirected with 40 nodes; a first number of 40 is itself
    // the count, and the graph is directed.
    if ((nodeCount == -1 || nodeCount == -2) && !lines.number("the node count", nodeCount)) return false;
    if (nodeCount < 0) return lines.fail("expected the node count");

    // Parsed whole before anything is loaded, so a damaged file adds nothing.
    std::vector<std::string> names;
    // Nodes of one name are one protein, which merges their links.
    std::map<std::string, unsigned> firstLineOfName;
    unsigned repeatedNames = 0;
    for (int64_t i = 0; i < nodeCount; ++i) {
        std::string name;
        if (!lines.next(line)) return lines.fail("missing node lines");
        if (!label(line, name)) return lines.fail("expected a node line |{name}|");
        fixProteinName(name);
        auto first = firstLineOfName.emplace(name, lines.number());
        if (!first.second) {
            diagnostics.warn(lines.number(), "node %ld is named '%s' like the node of line %u: one protein", i + 1,
                             name.c_str(), first.first->second);
            ++repeatedNames;
        }
        // Repeated names are kept in the list as well, because edges refer to nodes by position.
        // Dropping one would shift the later numbers.
        names.push_back(name);
    }
    int64_t edgeCount = 0;
    if (!lines.number("the edge count", edgeCount)) return false;
    if (edgeCount < 0) return lines.fail("expected the edge count");
    const unsigned countLine = lines.number();
    std::vector<std::pair<int64_t, int64_t>> edges;
    for (int64_t i = 0; i < edgeCount; ++i) {
        if (!lines.next(line)) return lines.fail("missing edge lines");
        std::istringstream words(line);
        std::string sourceWord, targetWord;
        int64_t source = 0, target = 0;
        // The range is checked here because the numbers later index names directly. Fields after
        // the two numbers are not read.
        if (!(words >> sourceWord >> targetWord) || readNumberWord(sourceWord, source) != NumberWord::kRead ||
            readNumberWord(targetWord, target) != NumberWord::kRead || source < 1 || target < 1 ||
            source > nodeCount || target > nodeCount)
            return lines.fail("expected an edge line with two node numbers from 1 to " + std::to_string(nodeCount));
        edges.emplace_back(source - 1, target - 1);
    }
    // Edges past the count would be dropped without a word.
    if (lines.next(line)) {
        const unsigned firstExtra = lines.number();
        // The test above has already taken the first extra line, so counting starts at 1.
        unsigned extra = 1;
        while (lines.next(line)) ++extra;
        diagnostics.error(firstExtra, "%u lines (%u to %u) beyond the %ld edges counted on line %u: count and lines disagree",
                          extra, firstExtra, lines.number(), edgeCount, countLine);
        return false;
    }

    // Nodes without edges are created as well; up to here the holder was not touched.
    for (const std::string& name : names) Get(group, name, true);
    unsigned connections = 0;
    for (const auto& edge : edges) {
        const std::string& a = names[size_t(edge.first)];
        const std::string& b = names[size_t(edge.second)];
        if (_AddPairByName(group, a, b) && (!undirected || _AddPairByName(group, b, a))) ++connections;
    }
    printf("ReadLEDA: %s -> %u connections (group %u, %s)\n", path.c_str(), connections, group,
           undirected ? "undirected" : "directed");
    if (repeatedNames > 0)
        diagnostics.summary("%u of %ld node names repeat an earlier one%s", repeatedNames, nodeCount,
                            firstLineOfName.count("") ? ": nodes without labels?" : "");
    return true;
}
