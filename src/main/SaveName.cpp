#include "main/SaveName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace SaveName {

const char* const kReportSuffix = ".txt";
const char* const kAlignmentSuffix = ".alignment.tsv";
const char* const kLockSuffix = ".lock";

namespace {

// A dangling link counts as taken: writing through it would create its target.
bool taken(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string reserve(const std::string& stamp, std::string& reason) {
    // Far more than runs can start in one second; bounds a folder that
    // refuses every name.
    const unsigned kLastSuffix = 100000;
    for (unsigned suffix = 1; suffix <= kLastSuffix; ++suffix) {
        const std::string name = stamp + (suffix == 1 ? "" : "-" + std::to_string(suffix)) + ".state";
        if (taken(name) || taken(name + kAlignmentSuffix)) continue;
        const int fd = open((name + kReportSuffix).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST) {
            reason = strerror(errno);
            return "";
        }
    }
    reason = "every name from " + stamp + ".state to " + stamp + "-" + std::to_string(kLastSuffix) +
             ".state is taken";
    return "";
}

}  // namespace SaveName
