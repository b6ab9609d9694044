// One libFuzzer binary per entry; TOLVAR_FUZZ_TARGET names the entry.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "FuzzEntries.h"

namespace {
fuzzentry::Entry entry = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    entry = fuzzentry::find(TOLVAR_FUZZ_TARGET);
    // Inputs and the networks they name are written to a scratch folder.
    const char* tmp = getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/tolvar-fuzz-XXXXXX";
    if (!entry || !mkdtemp(&folder[0]) || chdir(folder.c_str()) != 0) {
        fprintf(stderr, "cannot set up the fuzz target %s\n", TOLVAR_FUZZ_TARGET);
        abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    entry(data, size);
    return 0;
}
