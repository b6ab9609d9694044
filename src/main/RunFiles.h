#pragma once
// The files a run names, checked before any is read or written: an output
// must never land on an input or on another output.
#include <string>
#include <vector>

// One file of the run: its path, the option that named it (without dashes)
// and what it is to the run, as a message names it.
struct NamedFile {
    std::string path;
    std::string option;
    std::string what;
    // The state file a run resumes and writes back: reading and writing it
    // is no clash.
    bool runState = false;
};

// Prints, for every output that names the same file as an input or as
// another output, both options and both paths; false when one did.
bool filesKeptApart(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs);
