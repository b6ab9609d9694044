/*
 * Tests the outputs against the inputs and each other, and goes on after a clash so that one call
 * prints them all.
 */
#include "main/RunFiles.h"

#include <cstdio>

#include "base/SameFile.h"

namespace {

bool clash(const NamedFile& output, const NamedFile& other) {
    // Both sides must carry the mark: the state file written still clashes with an ordinary input.
    if (output.runState && other.runState) return false;
    if (!nameSameFile(output.path, other.path)) return false;
    printf("Error: Options \"%s\" and \"%s\" name the same file: the %s '%s' and the %s '%s'\n",
           output.option.c_str(), other.option.c_str(), output.what.c_str(), output.path.c_str(), other.what.c_str(),
           other.path.c_str());
    return true;
}

}  // namespace

bool filesKeptApart(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs) {
    bool apart = true;
    for (size_t i = 0; i < outputs.size(); ++i) {
        for (const NamedFile& input : inputs)
            if (clash(outputs[i], input)) apart = false;
        // Keeping j below i compares each pair of outputs once and no output with itself.
        for (size_t j = 0; j < i; ++j)
            if (clash(outputs[i], outputs[j])) apart = false;
    }
    return apart;
}
