#pragma once
// One entry per input the program reads: each takes arbitrary bytes as that
// input and runs them through the same code a run would. Entries work in the
// current directory, where they write their input and the small networks it
// may name; the fuzzers and the regression test both go through them.
#include <cstddef>
#include <cstdint>

namespace fuzzentry {

// True when the input was accepted whole: read, and the run prepared.
using Entry = bool (*)(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also the name of its corpus folder
    Entry entry;
};

// Every target, ended by a row whose name is null.
extern const Target kTargets[];

// The target of that name, or null.
Entry find(const char* name);

}  // namespace fuzzentry
