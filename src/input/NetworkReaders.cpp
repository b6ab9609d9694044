/*
 * Loads networks from two text layouts, a headed table with a group word on each line and a stream
 * of source-type-target triples, and passes the edges to _AddPairByName, which creates missing
 * nodes. Names go through fixProteinName first, so spellings that normalise alike reach the same
 * node. Doubtful content is reported and then skipped or given a default, while column counts are
 * gathered so that the closing summary can guess what the file really is. The group names must be
 * set before ReadNetwork runs, since its lines are matched against them.
 */
#include <cstdio>
#include <sstream>

#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/LineShapes.h"
#include "input/ProteinHolder.h"
#include "input/WordReader.h"

bool ProteinHolder::ReadNetwork(const std::string& path) {
    TextInputStream in;
    if (!openTextInput("ReadNetwork", path, in, stdout, "ReadNetwork ERROR: File not found: ")) return false;
    InputDiagnostics diagnostics("ReadNetwork", path);
    LineShapes shapes;
    std::string line;
    std::getline(in, line);  // header
    {
        // The first line is not loaded even if it reads like an edge. The warning tells the user
        // that a link may be missing, and it also triggers the summary at the end.
        std::istringstream words(line);
        std::string first, nameA, nameB;
        if (words >> first >> nameA >> nameB && (first == groupNames[0] || first == groupNames[1]))
            diagnostics.warn(1, "looks like an edge of group %s, but the first line is the header", first.c_str());
    }
    unsigned lineNumber = 1;
    unsigned bodyLines = 0;
    unsigned unknownGroups = 0;
    unsigned connections = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string groupWord, nameA, nameB;
        words >> groupWord >> nameA >> nameB;
        if (groupWord.empty()) continue;  // blank line
        ++bodyLines;
        shapes.addLine(line);
        // A failed extraction leaves the word empty, so testing the last one covers a missing
        // first protein too. Words after the third are ignored.
        if (nameB.empty()) {
            diagnostics.warn(lineNumber, "expected a group and two proteins, skipped");
            continue;
        }
        unsigned group;
        if (groupWord == groupNames[0]) {
            group = 0;
        } else if (groupWord == groupNames[1]) {
            group = 1;
        } else {
            printf("ReadNetwork: Unknown group %s\n", groupWord.c_str());
            diagnostics.warn(lineNumber, "unknown group '%s' (the groups are '%s' and '%s'), skipped",
                             groupWord.c_str(), groupNames[0].c_str(), groupNames[1].c_str());
            ++unknownGroups;
            continue;
        }
        fixProteinName(nameA);
        fixProteinName(nameB);
        // This counts accepted lines, not distinct edges: a repeated edge is counted again
        // although the node sets hold it once, and a self-loop is not counted.
        if (_AddPairByName(group, nameA, nameB)) ++connections;
    }
    printf("ReadNetwork: %s -> %u connections\n", path.c_str(), connections);
    if (diagnostics.warnings() > 0) {
        std::string guess = guessFromColumns(shapes.usualWords(), 3);
        // Group names are suspected only when more than half of the body lines have an unknown
        // group: 6 of 10 lines are enough, 5 of 10 are not. A guess from the columns takes
        // precedence.
        if (guess.empty() && unknownGroups * 2 > bodyLines)
            guess = groupNames[0].empty() && groupNames[1].empty() ? "no --groups given?"
                                                                   : "other group names than --groups gives?";
        // The header can be doubted as well, so it is added to the body lines in the total.
        diagnostics.summary("%u of %u lines doubted or skipped%s", diagnostics.warnings(), bodyLines + 1,
                            withGuess(guess).c_str());
    }
    return true;
}

namespace {

enum class InteractionKind { kDirected, kUndirected, kUnknown };

// REQUIRES: type lowercased.
InteractionKind classifyInteraction(const std::string& type) {
    // The match is exact, so a type such as "pp" is kUnknown, which the caller loads as undirected
    // after a warning.
    if (type == "directededge" || type == "directed" || type == "d") return InteractionKind::kDirected;
    if (type == "undirectededge" || type == "undirected" || type == "u") return InteractionKind::kUndirected;
    return InteractionKind::kUnknown;
}

}  // namespace

bool ProteinHolder::ReadNetworkSIF(const std::string& path, unsigned group) {
    TextInputStream in;
    if (!openTextInput("ReadNetworkSIF", path, in, stdout, "ReadNetworkSIF ERROR: File not found: ")) return false;
    InputDiagnostics diagnostics("ReadNetworkSIF", path);
    WordReader reader(in);
    LineShapes shapes;
    unsigned wordsOnLine = 0, wordLine = 0;
    // Line breaks carry no meaning: every interaction is three words. The
    // lines are only watched to tell what a file that does not fit is.
    auto nextWord = [&](std::string& word) {
        if (!reader.next(word)) return false;
        if (reader.line() != wordLine) {
            // The word just read opens a new line, so only now is the previous line's count final.
            // The last line has no successor and is added after the loop.
            shapes.add(wordsOnLine);
            wordLine = reader.line();
            wordsOnLine = 0;
        }
        ++wordsOnLine;
        return true;
    };
    unsigned connections = 0, triples = 0, unknownTypes = 0, lastUnknownLine = 0, leftOver = 0;
    std::string source, type, target;
    while (nextWord(source)) {
        // The line is noted before the next words are read, because an interaction may span lines
        // and reader.line() moves on with them.
        unsigned sourceLine = reader.line();
        bool haveType = nextWord(type);
        unsigned typeLine = reader.line();
        // When the type is missing, the target is not asked for. The file then ends with one word
        // left over, otherwise with two.
        if (!haveType || !nextWord(target)) {
            leftOver = haveType ? 2 : 1;
            diagnostics.warn(sourceLine, "an incomplete interaction at the end of the file, dropped");
            break;
        }
        ++triples;
        fixProteinName(source);
        fixProteinName(target);
        strToLower(type);
        InteractionKind kind = classifyInteraction(type);
        if (kind == InteractionKind::kUnknown) {
            printf("ReadNetwork: WARNING: Unknown interaction type '%s', assuming undirected!\n", type.c_str());
            diagnostics.warn(typeLine, "unknown interaction type '%s' between %s and %s", type.c_str(),
                             source.c_str(), target.c_str());
            ++unknownTypes;
            lastUnknownLine = typeLine;
        }
        // An undirected interaction becomes two opposite edges but counts once. For a self-loop
        // the first call returns false, so the second is not made and the self-loop is reported a
        // single time.
        if (kind == InteractionKind::kDirected) {
            if (_AddPairByName(group, source, target)) ++connections;
        } else if (_AddPairByName(group, source, target) && _AddPairByName(group, target, source)) {
            ++connections;
        }
    }
    shapes.add(wordsOnLine);
    printf("ReadNetworkSIF: %s -> %u connections (group %u)\n", path.c_str(), connections, group);
    std::string guess = guessFromColumns(shapes.usualWords(), 3);
    if (unknownTypes > 0) {
        // A header line names its columns, and its middle word is no type.
        if (unknownTypes == 1 && lastUnknownLine == 1 && triples > 1)
            guess = "a header line?";
        else if (guess.empty())
            guess = "loaded as undirected";
        diagnostics.summary("%u of %u interaction types unknown: %s", unknownTypes, triples, guess.c_str());
    } else if (leftOver > 0) {
        if (guess.empty()) guess = "a truncated file?";
        diagnostics.summary("the last interaction has only %u of 3 words: %s", leftOver, guess.c_str());
    }
    return true;
}
