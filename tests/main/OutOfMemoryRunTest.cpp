// A population that cannot fit under an address-space limit: wherever memory
// runs out, on the main thread while scouts already run or on a worker, the
// run ends with a message and exit 1, never a signal, and keeps its state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"

using testsupport::readFile;
using testsupport::runProgram;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

const std::string kExamples = std::string(TOLVAR_SOURCE_DIR) + "/examples/";

std::vector<std::string> exampleArgs(const std::string& threads, const std::string& pop) {
    return {"--groups", "netA", "netB", "--sif", kExamples + "netA.sif", "netA", "--sif", kExamples + "netB.sif",
            "netB", "--threads", threads, "--pop", pop, "--save", "run.state", "--maxiter", "2", "--no-workfiles"};
}

TEST(OutOfMemoryRun, EndsWithAMessageAndKeepsTheState) {
    if (kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory does not fit an address-space limit";
    ScopedTempDir dir;
    ASSERT_EQ(runTolvar(exampleArgs("1", "4")).exitCode, 0);
    const std::string state = readFile("run.state");
    // Limits in KiB: from running out while the first scouts are queued to
    // running out inside the scouts' jobs.
    for (const char* limit : {"150000", "250000", "400000"}) {
        for (const char* threads : {"1", "2"}) {
            std::string command = std::string("ulimit -v ") + limit + "; exec \"$0\" \"$@\"";
            std::vector<std::string> args = {"-c", command, TOLVAR_BINARY};
            for (const std::string& arg : exampleArgs(threads, "1000000")) args.push_back(arg);
            const RunResult run = runProgram("/bin/sh", args);
            SCOPED_TRACE(std::string("limit ") + limit + " KiB, " + threads + " threads");
            EXPECT_EQ(run.exitCode, 1) << run.output.substr(run.output.size() > 800 ? run.output.size() - 800 : 0);
            EXPECT_TRUE(run.output.find("Error: Out of memory, nothing saved") != std::string::npos ||
                        run.output.find("ThreadPool ERROR: Failed to start thread!") != std::string::npos);
            EXPECT_EQ(readFile("run.state"), state);
        }
    }
}

}  // namespace
