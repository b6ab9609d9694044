#pragma once
// Networks read, checked, prepared and precalculated the way a run does it,
// for every test folder that needs the tables. The console output of the
// steps is kept in output and errors, not printed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "input/ProteinHolder.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"

class ThreadPool;

class PreparedNetworks {
public:
    // Inputs and work files land in the current directory, a scratch
    // directory of the test's own. Groups "G0" and "G1".
    PreparedNetworks();
    // Two SIF networks, variable group 0 first, in a scratch directory of its
    // own, with the run defaults, undirected edges and no work files, read,
    // checked, prepared and precalculated: ok tells whether every step
    // succeeded. `configure` may change settings before they are checked.
    PreparedNetworks(const std::string& variableSif, const std::string& referenceSif,
                     const std::function<void(UserSettings&)>& configure = {});
    PreparedNetworks(const PreparedNetworks&) = delete;
    PreparedNetworks& operator=(const PreparedNetworks&) = delete;

    // Each writes its text to a fresh file and loads it; failures are test failures.
    void addSif(unsigned group, const std::string& text);
    void addSignatures(unsigned group, const std::string& text);
    void addBlast(const std::string& text);
    // Names a fresh similarity file for precalc() to read.
    void addSimilarities(unsigned group, const std::string& text);

    // CheckAndApply and ProteinHolder::Prepare; false when either fails.
    bool prepare();
    bool precalc(ThreadPool* pool = nullptr);
    bool prepareAndPrecalc(ThreadPool* pool = nullptr) { return prepare() && precalc(pool); }

    // Console lines beginning with prefix, progress bars left out.
    std::vector<std::string> lines(const std::string& prefix) const;

    const ProteinNode* node(unsigned group, const std::string& name);

    // Number of mapping positions, n(v) + n(r).
    unsigned positions() const { return unsigned(data.varMapping().size()); }

private:
    // First, so that it is left last, after the tables that name its files.
    std::unique_ptr<testsupport::ScopedTempDir> _scratch;

public:
    UserSettings settings;
    ProteinHolder proteins{settings};
    DataHolder data{settings};
    std::string output;  // standard output of prepare() and precalc()
    std::string errors;  // standard error of precalc()
    bool ok = false;     // set by the constructor that prepares, or by the test

private:
    // Writes text to a fresh file and has reader load it.
    std::string _write(const char* kind, const std::string& text);
    void _load(const char* kind, const std::string& text, const std::function<bool(const std::string&)>& reader);
    unsigned _files = 0;
};

// SIF text of a ring of `count` nodes named prefix0.., with a chord from every
// node to the one `chordStep` further on (no chords for 0).
std::string ringSif(const std::string& prefix, unsigned count, unsigned chordStep);

// A signature line: the name and 73 copies of count.
std::string uniformSignature(const std::string& name, unsigned count);
