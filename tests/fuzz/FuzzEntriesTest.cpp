// Every seed of every fuzz target, fed through the target's entry as the
// fuzzer feeds it, so the suite (and its sanitizer builds) keep each entry
// working; seeds are well-formed inputs and must be accepted whole. The
// inputs that once crashed a target are fed the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> paths;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder)) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool runEntry(fuzzentry::Entry entry, const fs::path& path) {
    std::string bytes = testsupport::readFile(path.string());
    testsupport::ScopedTempDir dir;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool accepted = entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return accepted;
}

TEST(FuzzEntries, EverySeedIsAccepted) {
    for (const fuzzentry::Target* target = fuzzentry::kTargets; target->name; ++target) {
        std::vector<fs::path> seeds = filesIn(fs::path(TOLVAR_FUZZ_DIR) / "corpus" / target->name);
        EXPECT_FALSE(seeds.empty()) << "no seed for " << target->name;
        for (const fs::path& seed : seeds) EXPECT_TRUE(runEntry(target->entry, seed)) << seed;
    }
}

// Each was a broken input that crashed its target (fuzz/regressions/<target>/);
// now it must run through and be refused.
TEST(FuzzEntries, EveryInputThatOnceCrashedIsRefused) {
    for (const fuzzentry::Target* target = fuzzentry::kTargets; target->name; ++target)
        for (const fs::path& input : filesIn(fs::path(TOLVAR_FUZZ_DIR) / "regressions" / target->name))
            EXPECT_FALSE(runEntry(target->entry, input)) << input;
}

}  // namespace
