#pragma once
// Applies the command line in two passes: pass 0 sets settings, limits, file
// and group names; pass 1 reads the input files, which need those whatever
// their position on the line.
#include <cstdint>
#include <vector>

#include "main/RunFiles.h"

class ProgramState;

// One option: its word without dashes, its handler, how many parameters it
// takes and the pass it acts in. A handler gets a pointer to the argument
// after the option word and returns a negative value on failure. Options
// beyond the built-in help carry their parameter names and a description,
// which --help lists; the others leave both null. An option whose first
// parameter names a file it reads says what the file is in `reads`.
struct CmdEntry {
    const char* option;
    int (*handler)(ProgramState& state, const char* const* params);
    uint32_t numParams;
    uint32_t pass;
    const char* usage = nullptr;
    const char* help = nullptr;
    const char* reads = nullptr;
};

// The option table, ended by a row whose option and handler are null.
extern const CmdEntry cmdtab[];

class CmdlineParser {
public:
    // Keeps argv + 1; the arguments are neither copied nor freed.
    CmdlineParser(int argc, char** argv);

    // Both passes; the second only if the first succeeded and the state
    // accepted the run's files (ProgramState::ClaimRunFiles). Returns false
    // after printing the errors.
    bool Apply(ProgramState& state);
    // The files the options of the line read, each named by its option.
    std::vector<NamedFile> InputFiles() const;

    bool _ApplyPass(ProgramState& state, int pass);
    // Returns the number of parameters consumed, or a negative value after
    // printing the error.
    int _HandleEntry(int index, ProgramState& state, int pass);

private:
    int _count;
    char** _args;
    // The options met so far in pass 0, to refuse one given twice.
    std::vector<const CmdEntry*> _given;
};
