#pragma once
// Helpers shared by the test suites: scratch directories, small files, and
// running the built tolvar binary.
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Creates a fresh directory under the system temp dir and makes it the
// current directory, so work files written by the code under test land there.
// Restores the previous directory and removes the tree on destruction.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
    std::string _previous;
};

void writeFile(const std::string& path, const std::string& content);
// Writes the content gzip-compressed, as gzip would.
void writeGzipFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

struct RunResult {
    int exitCode;        // exit status, or 128 + signal number
    std::string output;  // standard output
    std::string errors;  // standard error
};

// Runs the tolvar binary with the given arguments in the current directory.
RunResult runTolvar(const std::vector<std::string>& args);

// Runs tolvar like runTolvar, and sends it each of the signals once its
// standard output holds marker (the signals go in order, each after the
// output that follows the previous one holds the marker again). Nothing here
// waits for a time: only for output, or for the end of the process.
RunResult runTolvarAndSignal(const std::vector<std::string>& args, const std::string& marker,
                             const std::vector<int>& signals);

// Runs tolvar with its standard output going to the file outputPath, as a
// user's redirection does. Once that file holds marker, the process is
// stopped, whileStopped runs, the signals are sent in order and the process
// is continued: stopped, it cannot move on between two signals, so they
// arrive together whatever the machine's load. The result's output is the
// file's content at the end.
RunResult runTolvarToFileAndSignal(const std::vector<std::string>& args, const std::string& outputPath,
                                   const std::string& marker, const std::vector<int>& signals,
                                   const std::function<void()>& whileStopped = {});

// The same for another program (a path, not looked up), such as mpirun.
RunResult runProgram(const std::string& program, const std::vector<std::string>& args);
RunResult runProgramAndSignal(const std::string& program, const std::vector<std::string>& args,
                              const std::string& marker, const std::vector<int>& signals);

}  // namespace testsupport
