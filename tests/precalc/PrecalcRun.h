#pragma once
// One preparation and precalculation over small networks that the test
// writes itself, in the current directory (a ScopedTempDir).
#include <functional>
#include <string>
#include <vector>

#include "input/ProteinHolder.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"

class ThreadPool;

struct PrecalcRun {
    UserSettings settings;
    ProteinHolder proteins{settings};
    DataHolder data{settings};
    std::string output;  // standard output of prepare() and precalc()
    std::string errors;  // standard error of precalc()

    PrecalcRun();

    // Each writes its text to a fresh file and loads it; failures are test failures.
    void addSif(unsigned group, const std::string& text);
    void addSignatures(unsigned group, const std::string& text);
    void addBlast(const std::string& text);

    // CheckAndApply and ProteinHolder::Prepare; false when either fails.
    bool prepare();
    bool precalc(ThreadPool* pool = nullptr);
    bool prepareAndPrecalc(ThreadPool* pool = nullptr) { return prepare() && precalc(pool); }

    // Console lines beginning with prefix, progress bars left out.
    std::vector<std::string> lines(const std::string& prefix) const;

    const ProteinNode* node(unsigned group, const std::string& name);

private:
    // Writes text to a fresh file and has reader load it.
    void _load(const char* kind, const std::string& text,
               const std::function<bool(const std::string&)>& reader);
    unsigned _files = 0;
};

// A signature line: the name and 73 copies of count.
std::string uniformSignature(const std::string& name, unsigned count);
