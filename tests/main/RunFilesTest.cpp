// The files of a run through the tolvar binary: outputs never land on inputs
// or on each other, and one run at a time holds a state's name.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main/RunFixtures.h"
#include "support/DirectoryListing.h"
#include "support/TestSupport.h"

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;

namespace {

using Args = std::vector<std::string>;

// Every entry of the folder with what reading it gives.
std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> files;
    for (const std::string& name : directoryEntries(".")) files[name] = readFile(name);
    return files;
}

// The ways a path may name a file that an output names plainly: as it is,
// through "./", a symbolic link, a hard link and a linked folder.
std::string spelled(const std::string& target, size_t way) {
    switch (way % 5) {
        case 0: return target;
        case 1: return "./" + target;
        case 2: return "sym-" + target;
        case 3: return "hard-" + target;
        default: return "here/" + target;
    }
}

struct OutputKind {
    const char* name;
    const char* target;  // the file it writes
    const char* option;
    Args args;
};

struct InputKind {
    const char* name;
    const char* option;
    std::function<Args(const std::string& path)> args;
};

// Refused before the second pass reads anything, exit 2, both options
// named, and every file as it was.
void expectRefused(const Args& extra, const char* firstOption, const char* secondOption) {
    const auto before = snapshot();
    RunResult result = runTolvar(networkArgs(extra));
    EXPECT_EQ(result.exitCode, 2) << result.output;
    const std::vector<std::string> errors = linesStartingWith(result.output, "Error: Options ");
    ASSERT_FALSE(errors.empty()) << result.output;
    bool named = false;
    for (const std::string& line : errors)
        named = named || (contains(line, std::string("\"") + firstOption + "\"") &&
                          contains(line, std::string("\"") + secondOption + "\"") &&
                          contains(line, "name the same file"));
    EXPECT_TRUE(named) << result.output;
    EXPECT_FALSE(contains(result.output, "Option: sif")) << "an input was read";
    EXPECT_EQ(snapshot(), before);
}

}  // namespace

TEST(RunFiles, OutputsNeverLandOnInputsOrOnEachOther) {
    ScopedTempDir dir;
    writePerfectPair();
    const OutputKind outputs[] = {
        {"state", "t.state", "save", {"--save", "t.state"}},
        {"report", "t.state.txt", "save", {"--save", "t.state"}},
        {"alignment", "t.state.alignment.tsv", "save", {"--save", "t.state"}},
        {"GraphML export", "t.graphml", "export", {"--export", "t.graphml"}},
        {"SIF export", "t.sif", "export", {"--export", "t.sif"}},
        {"export node table", "t.sif.nodes.tsv", "export", {"--export", "t.sif"}},
        {"log", "t.log", "logfile", {"--logfile", "t.log"}},
    };
    const InputKind inputs[] = {
        {"sif", "sif", [](const std::string& p) { return Args{"--sif", p, "A"}; }},
        {"ntw", "ntw", [](const std::string& p) { return Args{"--ntw", p}; }},
        {"el", "el", [](const std::string& p) { return Args{"--el", p, "A"}; }},
        {"gw", "gw", [](const std::string& p) { return Args{"--gw", p, "A"}; }},
        {"grsig", "grsig", [](const std::string& p) { return Args{"--grsig", p, "A"}; }},
        {"blast", "blast", [](const std::string& p) { return Args{"--blast", p}; }},
        {"seqsim", "seqsim", [](const std::string& p) { return Args{"--seqsim", p, "A"}; }},
        {"truth", "truth", [](const std::string& p) { return Args{"--truth", p}; }},
        {"start", "start", [](const std::string& p) { return Args{"--start", p}; }},
        {"score", "score", [](const std::string& p) { return Args{"--score", p}; }},
        {"resume", "resume", [](const std::string& p) { return Args{"--resume", p}; }},
        {"line of the resumed state", "resume",
         [](const std::string& p) {
             writeFile("s.state", "GRPN A B\nNTWSIF 0 " + p + "\n");
             return Args{"--resume", "s.state"};
         }},
    };
    // Each target exists, with every other spelling of it beside it.
    ASSERT_EQ(symlink(".", "here"), 0);
    for (const OutputKind& output : outputs) {
        const std::string target = output.target;
        writeFile(target, "the file " + target + "\n");
        ASSERT_EQ(symlink(target.c_str(), ("sym-" + target).c_str()), 0);
        ASSERT_EQ(link(target.c_str(), ("hard-" + target).c_str()), 0);
    }

    size_t way = 0;
    for (const OutputKind& output : outputs) {
        for (const InputKind& input : inputs) {
            const std::string kind = std::string(input.name);
            // --score writes its report and export only; a resumed state
            // written back to itself is no clash.
            if (kind == "score" && output.option != std::string("export") && output.name != std::string("report"))
                continue;
            if (kind == "resume" && output.name == std::string("state")) continue;
            const std::string path = spelled(output.target, way++);
            SCOPED_TRACE(std::string(output.name) + " over " + input.name + " '" + path + "'");
            Args extra = output.args;
            const Args inputArgs = input.args(path);
            extra.insert(extra.end(), inputArgs.begin(), inputArgs.end());
            expectRefused(extra, output.option, input.option);
        }
        // The log against every other output.
        if (output.option == std::string("logfile")) continue;
        const std::string path = spelled(output.target, way++);
        SCOPED_TRACE(std::string(output.name) + " and the log '" + path + "'");
        Args extra = output.args;
        extra.insert(extra.end(), {"--logfile", path});
        expectRefused(extra, output.option, "logfile");
    }

    // The export against the state's files, and a link that leads nowhere yet.
    ASSERT_EQ(symlink("t.state.txt", "report.graphml"), 0);
    ASSERT_EQ(symlink("t.state.alignment.tsv", "aligned.sif"), 0);
    ASSERT_EQ(symlink("new.state", "dangling.log"), 0);
    const struct {
        Args extra;
        const char* first;
        const char* second;
    } pairs[] = {
        {{"--save", "t.graphml", "--export", "./t.graphml"}, "export", "save"},
        {{"--save", "t.state", "--export", "report.graphml"}, "export", "save"},
        {{"--save", "t.state", "--export", "aligned.sif"}, "export", "save"},
        {{"--save", "t.sif.nodes.tsv", "--export", "here/t.sif"}, "export", "save"},
        {{"--save", "new.state", "--logfile", "dangling.log"}, "logfile", "save"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.extra[1] + " " + pair.extra[3]);
        expectRefused(pair.extra, pair.first, pair.second);
    }
}

// A resumed run saves back to the state it read, however it is spelled.
TEST(RunFiles, AResumedStateIsWrittenBack) {
    ScopedTempDir dir;
    writePerfectPair();
    RunResult first = runTolvar(networkArgs({"--save", "perfect.state"}));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    RunResult resumed =
        runTolvar({"--resume", "./perfect.state", "--save", "perfect.state", "--threads", "2", "--no-workfiles"});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.output;
    EXPECT_TRUE(contains(resumed.output, "ProgramState: Saving state to 'perfect.state' ...")) << resumed.output;
}

namespace {

// Starts tolvar without waiting for it; its output goes to the file.
pid_t startTolvar(const Args& args, const std::string& outputFile) {
    std::vector<std::string> words = {TOLVAR_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

}  // namespace

// The first run holds the name while it waits for its network on a pipe;
// a second run on the name is refused, and once the first is killed its
// lock is the kernel's to drop, so a third run takes the name.
TEST(StateLock, OneRunAtATimeHoldsAStateName) {
    ScopedTempDir dir;
    writePerfectPair();
    ASSERT_EQ(mkfifo("slow.sif", 0644), 0);
    const Args slowArgs = {"--groups", "A", "B", "--sif", "slow.sif", "A", "--sif", "b.sif", "B",
                           "--threads", "2", "--pop", "4", "--no-workfiles", "--save", "same.state"};
    const pid_t first = startTolvar(slowArgs, "first.out");
    ASSERT_GT(first, 0);
    // The pipe opens for writing once the first run opens it for reading,
    // which it does only after taking the lock.
    int pipeEnd = -1;
    while (pipeEnd < 0) {
        pipeEnd = open("slow.sif", O_WRONLY | O_NONBLOCK);
        if (pipeEnd >= 0) break;
        ASSERT_EQ(errno, ENXIO);
        int status;
        ASSERT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first run ended early:\n" << readFile("first.out");
        usleep(1000);
    }

    RunResult second = runTolvar(networkArgs({"--save", "same.state"}));
    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_TRUE(contains(second.output, "Error: The state 'same.state' is in use by another run (process " +
                                            std::to_string(first) + " holds 'same.state.lock')\n"))
        << second.output;
    EXPECT_FALSE(fileExists("same.state"));
    EXPECT_FALSE(fileExists("same.state.txt"));

    kill(first, SIGKILL);
    int status;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    close(pipeEnd);
    EXPECT_TRUE(fileExists("same.state.lock"));

    RunResult third = runTolvar(networkArgs({"--save", "same.state"}));
    EXPECT_EQ(third.exitCode, 0) << third.output;
    EXPECT_TRUE(fileExists("same.state"));
    EXPECT_TRUE(fileExists("same.state.lock")) << "the lock file is never deleted";
}
