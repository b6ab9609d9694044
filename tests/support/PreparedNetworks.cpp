/*
 * Takes network text through files, reading, the settings check, preparation and precalculation,
 * capturing the console on the way. The two-network constructor runs the whole chain and leaves
 * the outcome in ok; after the default one the test adds its inputs and then calls prepare() and
 * precalc() in that order. Files are written under relative names, so the directory must stay
 * current as long as they are needed. What the two later steps print piles up in output, which
 * lines() searches.
 */
#include "support/PreparedNetworks.h"

#include <gtest/gtest.h>

PreparedNetworks::PreparedNetworks() {
    proteins.SetGroupNames("G0", "G1");
    data.setProteins(&proteins);
}

PreparedNetworks::PreparedNetworks(const std::string& variableSif, const std::string& referenceSif,
                                   const std::function<void(UserSettings&)>& configure)
    : _scratch(std::make_unique<testsupport::ScopedTempDir>()) {
    proteins.SetGroupNames("V", "R");
    data.setProteins(&proteins);
    settings.ApplyRunDefaults();
    settings.forceUndirectedEdges = 1;
    // Called after the defaults and the undirected switch, so it can override both. An empty
    // function is skipped, since calling one would throw.
    if (configure) configure(settings);
    addSif(0, variableSif);
    addSif(1, referenceSif);
    ok = prepareAndPrecalc();
}

// One counter serves all kinds, so names do not repeat within an object: network-1.txt,
// network-2.txt, blast-3.txt.
std::string PreparedNetworks::_write(const char* kind, const std::string& text) {
    std::string path = std::string(kind) + "-" + std::to_string(++_files) + ".txt";
    testsupport::writeFile(path, text);
    return path;
}

// What the reader prints is dropped, not added to output. A fatal assertion needs a void function
// and returns only from this one, so after a failed load the caller still carries on.
void PreparedNetworks::_load(const char* kind, const std::string& text,
                             const std::function<bool(const std::string&)>& reader) {
    const std::string path = _write(kind, text);
    testing::internal::CaptureStdout();
    bool loaded = reader(path);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded) << path;
}

void PreparedNetworks::addSif(unsigned group, const std::string& text) {
    _load("network", text, [&](const std::string& path) { return proteins.ReadNetworkSIF(path, group); });
}

void PreparedNetworks::addSignatures(unsigned group, const std::string& text) {
    _load("signatures", text, [&](const std::string& path) { return proteins.ReadGraphletSigs(path, group); });
}

void PreparedNetworks::addBlast(const std::string& text) {
    _load("blast", text,
          [&](const std::string& path) { return proteins.ReadBLASTMatrix(path, ProteinHolder::WorkFile::kUnused); });
}

// Nothing is read yet: only the path and group are noted in the settings. They hold one file, so a
// second call replaces the first.
void PreparedNetworks::addSimilarities(unsigned group, const std::string& text) {
    settings.seqSimFile = _write("similarities", text);
    settings.seqSimGroup = group;
}

bool PreparedNetworks::prepare() {
    testing::internal::CaptureStdout();
    // Prepare runs only once the settings are accepted. The captured text is kept on failure too,
    // so a test can look for the message.
    bool prepared = settings.CheckAndApply() && proteins.Prepare();
    output += testing::internal::GetCapturedStdout();
    return prepared;
}

bool PreparedNetworks::precalc(ThreadPool* pool) {
    data.setThreadPool(pool);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool precalculated = data.Precalc();
    errors += testing::internal::GetCapturedStderr();
    output += testing::internal::GetCapturedStdout();
    return precalculated;
}

std::vector<std::string> PreparedNetworks::lines(const std::string& prefix) const {
    // Progress bars redraw with carriage returns, so they split lines too.
    std::vector<std::string> found;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find_first_of("\r\n", start);
        // The last line may lack an ending; it then runs to the end of the text, and start moves
        // past it and ends the loop.
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        start = end + 1;
    }
    return found;
}

// The expectation is not fatal: for an unknown name the test is marked failed but goes on, and the
// caller receives null.
const ProteinNode* PreparedNetworks::node(unsigned group, const std::string& name) {
    const ProteinNode* found = proteins.Get(group, name, false);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

std::string ringSif(const std::string& prefix, unsigned count, unsigned chordStep) {
    std::string sif;
    auto link = [&](unsigned a, unsigned b) {
        sif += prefix + std::to_string(a) + " pp " + prefix + std::to_string(b) + "\n";
    };
    for (unsigned i = 0; i < count; ++i) {
        link(i, (i + 1) % count);
        // Steps of 1 and count - 1 would only repeat the ring's own links, so they add no chords.
        // With 6 nodes and step 2, node 5 links to (5 + 2) % 6 = 1; with step 3 each chord appears
        // twice, as 0 to 3 and as 3 to 0.
        if (chordStep > 1 && chordStep < count - 1) link(i, (i + chordStep) % count);
    }
    return sif;
}

std::string uniformSignature(const std::string& name, unsigned count) {
    std::string line = name;
    for (int i = 0; i < 73; ++i) line += " " + std::to_string(count);
    return line + "\n";
}
