/*
 * Gives tests a scratch directory, small-file helpers and child processes whose output, errors and
 * exit status come back in one RunResult. Plain runs go through a shell; runs that send signals
 * fork the program directly, so the process id they signal is the program's own and not a shell's.
 * Standard error goes to a temporary file that is read after the child has ended, which leaves at
 * most one pipe to drain meanwhile. Trouble in setting up a run is thrown, while the program's own
 * failure shows only in the exit code.
 */
#include "support/TestSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <zlib.h>

namespace testsupport {

ScopedTempDir::ScopedTempDir() {
    const char* base = getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tolvar-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    _path = buffer.data();
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) throw std::runtime_error("getcwd failed");
    _previous = cwd;
    if (chdir(_path.c_str()) != 0) throw std::runtime_error("chdir failed");
}

// The directory is left before it is removed; if the way back fails, the tree stays. Write
// permission is restored first, because rm cannot delete entries of a directory that lacks it.
ScopedTempDir::~ScopedTempDir() {
    if (chdir(_previous.c_str()) != 0) return;
    std::string command = "chmod -R u+w '" + _path + "' 2>/dev/null; rm -rf '" + _path + "'";
    if (system(command.c_str()) != 0) fprintf(stderr, "could not remove %s\n", _path.c_str());
}

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // A failed open leaves the stream in a failed state as well, so this one check covers it.
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writeGzipFile(const std::string& path, const std::string& content) {
    gzFile file = gzopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("gzopen failed: " + path);
    // gzwrite returns 0 both for an error and for zero bytes, so empty content has to bypass it.
    const bool written = content.empty() || gzwrite(file, content.data(), unsigned(content.size())) > 0;
    // gzclose comes first in the condition so that the file is closed even after a failed write;
    // it also reports errors in flushing the last data.
    if (gzclose(file) != Z_OK || !written) throw std::runtime_error("gzip write failed: " + path);
}

// A file that cannot be opened reads as empty text, without an exception; fileExists tells the two
// cases apart.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty
// argument survives as ''.
static std::string quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

RunResult runTolvar(const std::vector<std::string>& args) { return runProgram(TOLVAR_BINARY, args); }

RunResult runProgram(const std::string& program, const std::vector<std::string>& args) {
    char errTemplate[] = "/tmp/tolvar-stderr-XXXXXX";
    int errFd = mkstemp(errTemplate);
    if (errFd < 0) throw std::runtime_error("mkstemp failed");
    // Only the unique name is needed, as the shell opens the file itself for the redirection.
    close(errFd);
    std::string command = quote(program);
    for (const std::string& arg : args) command += " " + quote(arg);
    command += " </dev/null 2>" + quote(errTemplate);
    RunResult result{-1, "", ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("popen failed");
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    int status = pclose(pipe);
    // A shell reports a command killed by a signal as exit status 128 plus its number, and the
    // branch below gives the same for a direct death: SIGTERM, 15, is 143 either way.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    result.errors = readFile(errTemplate);
    unlink(errTemplate);
    return result;
}

// Starts program with args, its input from /dev/null and its output and
// errors into the given descriptors (closed here); `unused` is closed in the
// child, the read end of an output pipe.
static pid_t startProgram(const std::string& program, const std::vector<std::string>& args, int outFd, int errFd,
                          int unused = -1) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so this must wait until words is complete:
    // growing it could move them.
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        if (unused >= 0) close(unused);
        execv(argv[0], argv.data());
        // Reached only if execv failed. _exit keeps the child from flushing the parent's buffered
        // output a second time, and 127 is what a shell returns for a command it cannot find.
        _exit(127);
    }
    // The parent must give up its copy of the write end, or its read loop on the pipe would never
    // see the end of the output.
    close(outFd);
    close(errFd);
    return child;
}

RunResult runTolvarAndSignal(const std::vector<std::string>& args, const std::string& marker,
                             const std::vector<int>& signals) {
    return runProgramAndSignal(TOLVAR_BINARY, args, marker, signals);
}

RunResult runProgramAndSignal(const std::string& program, const std::vector<std::string>& args,
                              const std::string& marker, const std::vector<int>& signals) {
    char errTemplate[] = "/tmp/tolvar-stderr-XXXXXX";
    int errFd = mkstemp(errTemplate);
    int out[2];
    if (errFd < 0 || pipe(out) != 0) throw std::runtime_error("mkstemp or pipe failed");
    pid_t child = startProgram(program, args, out[1], errFd, out[0]);
    RunResult result{-1, "", ""};
    size_t sent = 0, searchFrom = 0;
    char buffer[4096];
    ssize_t got;
    // Reading goes on after the last signal, so the child cannot block on a full pipe.
    while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, size_t(got));
        // Searches the collected output, not the latest chunk, so a marker split over two reads is
        // still found.
        size_t found = result.output.find(marker, searchFrom);
        if (sent < signals.size() && found != std::string::npos) {
            kill(child, signals[sent++]);
            // Skips everything read so far, so several markers in one chunk trigger a single
            // signal.
            searchFrom = result.output.size();
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    result.errors = readFile(errTemplate);
    unlink(errTemplate);
    return result;
}

RunResult runTolvarToFileAndSignal(const std::vector<std::string>& args, const std::string& outputPath,
                                   const std::string& marker, const std::vector<int>& signals,
                                   const std::function<void()>& whileStopped) {
    char errTemplate[] = "/tmp/tolvar-stderr-XXXXXX";
    int errFd = mkstemp(errTemplate);
    int outFd = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errFd < 0 || outFd < 0) throw std::runtime_error("mkstemp or open failed");
    pid_t child = startProgram(TOLVAR_BINARY, args, outFd, errFd);
    int status = 0;
    bool ended = false;
    // The file has no end to wait on as a pipe has: look again after a
    // pause until the marker is there or the process has ended without it.
    while (!ended && readFile(outputPath).find(marker) == std::string::npos) {
        // With WNOHANG the call returns 0 while the child runs. Once it returns the child's id,
        // the child is reaped and status is final, so the block below must be skipped.
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended) usleep(1000);
    }
    if (!ended) {
        kill(child, SIGSTOP);
        // WUNTRACED makes the wait return at the stop; without it the wait would last until the
        // process ended, which a stopped one does not do.
        waitpid(child, &status, WUNTRACED);
        if (whileStopped) whileStopped();
        for (int sig : signals) kill(child, sig);
        kill(child, SIGCONT);
        // Replaces the stop status from above with the final one, which is decoded below.
        waitpid(child, &status, 0);
    }
    RunResult result{-1, readFile(outputPath), readFile(errTemplate)};
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) result.exitCode = 128 + WTERMSIG(status);
    unlink(errTemplate);
    return result;
}

}  // namespace testsupport
