#pragma once
// Tiny network pairs and text helpers for the tests that run the tolvar binary.
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

// Identical networks of equal names: every protein is prematched, so the
// first agent is already perfect and a run ends before its first round.
// Group B has one extra protein w, linked to z.
inline void writePerfectPair() {
    testsupport::writeFile("a.sif", "x u y\ny u z\n");
    testsupport::writeFile("b.sif", "x u y\ny u z\nz u w\n");
}

// A triangle against a star: no mapping keeps more than two of three edges,
// so a run never ends on a perfect alignment.
inline void writeImperfectPair() {
    testsupport::writeFile("a.sif", "a1 u a2\na2 u a3\na3 u a1\n");
    testsupport::writeFile("b.sif", "b1 u b2\nb1 u b3\nb1 u b4\n");
}

// Loads a.sif and b.sif as groups A and B of a small, quiet run: two
// threads and a population of 4 unless extra gives its own (an option may
// stand only once).
inline std::vector<std::string> networkArgs(std::vector<std::string> extra) {
    std::vector<std::string> args = {"--groups", "A", "B", "--sif", "a.sif", "A", "--sif", "b.sif", "B", "--no-workfiles"};
    const std::pair<const char*, const char*> defaults[] = {{"--threads", "2"}, {"--pop", "4"}};
    for (const auto& [option, value] : defaults)
        if (std::find(extra.begin(), extra.end(), option) == extra.end()) args.insert(args.end(), {option, value});
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// A command line for a trace, each word in brackets.
inline std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) text += "[" + arg + "] ";
    return text;
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

inline std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> result;
    for (const std::string& line : splitLines(text))
        if (line.compare(0, prefix.size(), prefix) == 0) result.push_back(line);
    return result;
}

inline std::vector<std::string> splitFields(const std::string& line, char separator = '\t') {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
    return fields;
}

// Every line of a state file but RUNTIMESECS, which may have moved on by a second.
inline std::vector<std::string> withoutRuntime(const std::string& text) {
    std::vector<std::string> result;
    for (const std::string& line : splitLines(text))
        if (line.compare(0, 12, "RUNTIMESECS ") != 0) result.push_back(line);
    return result;
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
