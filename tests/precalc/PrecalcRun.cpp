/*
 * Feeds small texts through the real file readers, then runs the settings check, preparation and
 * precalculation with the console captured, so that tests can assert on printed lines. Inputs are
 * added first, then prepare() runs, then precalc(), which works on the proteins pointer that
 * prepare() stores in data. Both stages append to output, which lines() searches later, while what
 * the readers print is dropped.
 */
#include "precalc/PrecalcRun.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

PrecalcRun::PrecalcRun() {
    proteins.SetGroupNames("G0", "G1");
}

void PrecalcRun::_load(const char* kind, const std::string& text,
                       const std::function<bool(const std::string&)>& reader) {
    // One counter serves every kind of file, so a network followed by a BLAST text gives
    // network-1.txt and blast-2.txt, and no earlier input is overwritten.
    std::string path = std::string(kind) + "-" + std::to_string(++_files) + ".txt";
    testsupport::writeFile(path, text);
    testing::internal::CaptureStdout();
    bool loaded = reader(path);
    testing::internal::GetCapturedStdout();
    // A failed ASSERT returns from this function only, so the calling test still runs its next
    // statements.
    ASSERT_TRUE(loaded) << path;
}

void PrecalcRun::addSif(unsigned group, const std::string& text) {
    _load("network", text,
          [&](const std::string& path) { return proteins.ReadNetworkSIF(path, group); });
}

void PrecalcRun::addSignatures(unsigned group, const std::string& text) {
    _load("signatures", text,
          [&](const std::string& path) { return proteins.ReadGraphletSigs(path, group); });
}

void PrecalcRun::addBlast(const std::string& text) {
    _load("blast", text,
          [&](const std::string& path) { return proteins.ReadBLASTMatrix(path, false); });
}

bool PrecalcRun::prepare() {
    testing::internal::CaptureStdout();
    // Refused settings short-circuit the chain, so Prepare() works only with settings that were
    // applied.
    bool ok = settings.CheckAndApply() && proteins.Prepare();
    output += testing::internal::GetCapturedStdout();
    data.proteins = &proteins;
    return ok;
}

bool PrecalcRun::precalc(ThreadPool* pool) {
    data.threadPool = pool;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool ok = data.Precalc();
    errors += testing::internal::GetCapturedStderr();
    output += testing::internal::GetCapturedStdout();
    return ok;
}

std::vector<std::string> PrecalcRun::lines(const std::string& prefix) const {
    // Progress bars redraw with carriage returns, so they split lines too.
    std::vector<std::string> found;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0)
            found.push_back(line);
        // Steps over one terminator only: "a\r\nb" gives "a", an empty line and "b", and the empty
        // one matches no prefix but an empty one.
        start = end + 1;
    }
    return found;
}

const ProteinNode* PrecalcRun::node(unsigned group, const std::string& name) {
    const ProteinNode* found = proteins.Get(group, name, false);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

std::string uniformSignature(const std::string& name, unsigned count) {
    std::string line = name;
    for (int i = 0; i < 73; ++i)
        line += " " + std::to_string(count);
    return line + "\n";
}
