/*
 * Writes a file's new content under a temporary name and renames it over the target at commit. The
 * temporary file is open twice: the stream writes through one handle, while the descriptor from
 * mkstemp serves fchmod and fsync. Failures after open() begins go through _fail(), which saves
 * the reason before cleaning up.
 */
#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

AtomicFile::~AtomicFile() { _discard(); }

// A replaced file keeps its permissions; a new one gets what a plain create
// would give it under the current umask.
static mode_t modeForTarget(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    // umask can only be read by setting it, so the old value is put back at once. A mask of 022
    // gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool AtomicFile::open(const std::string& path) {
    _discard();
    errno = 0;
    std::string pattern = path + ".tmp-XXXXXX";
    // mkstemp writes the chosen name into its argument, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    _fd = mkstemp(name.data());
    if (_fd < 0) {
        _fail();
        return false;
    }
    _tempPath = name.data();
    _target = path;
    // mkstemp creates the file with mode 0600, which the rename would otherwise carry over to the
    // target.
    if (fchmod(_fd, modeForTarget(path)) != 0) {
        _fail();
        return false;
    }
    _out.open(_tempPath, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!_out) {
        _fail();
        return false;
    }
    return true;
}

bool AtomicFile::CanReplace(const std::string& path, std::string& reason) {
    struct stat info;
    // A temporary file beside a directory could be created, yet rename could not replace the
    // directory with it.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        reason = strerror(EISDIR);
        return false;
    }
    AtomicFile probe;
    if (probe.open(path)) return true;
    reason = probe.error();
    return false;
}

const char* AtomicFile::error() const { return strerror(_errno); }

void AtomicFile::_fail() {
    // errno is read first because the calls in _discard() can change it.
    _errno = errno ? errno : EIO;
    _discard();
}

bool AtomicFile::commit() {
    if (_fd < 0) return false;
    // A write that failed before commit left its reason in errno.
    int earlier = _out ? 0 : errno;
    errno = 0;
    _out.flush();
    bool written = static_cast<bool>(_out);
    _out.close();
    written = written && !_out.fail();
    if (!written && errno == 0) errno = earlier;
    // Syncing comes before the rename, so the target's name never points at content not yet
    // flushed to disk.
    if (!written || fsync(_fd) != 0 || rename(_tempPath.c_str(), _target.c_str()) != 0) {
        _fail();
        return false;
    }
    ::close(_fd);
    _fd = -1;
    // An empty path keeps the destructor from unlinking a name that is no longer ours.
    _tempPath.clear();
    return true;
}

void AtomicFile::_discard() {
    if (_out.is_open()) _out.close();
    _out.clear();
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
    if (!_tempPath.empty()) {
        unlink(_tempPath.c_str());
        _tempPath.clear();
    }
}
