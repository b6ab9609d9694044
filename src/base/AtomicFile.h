#pragma once
// Replaces a file as a whole: the new content goes to a temporary file in the
// same directory, which is synced and renamed over the target only when it is
// complete, so a crash or a full disk never leaves a half-written file behind.
#include <fstream>
#include <string>

class AtomicFile {
public:
    AtomicFile() = default;
    // Removes the temporary file unless commit() succeeded.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside path. False (nothing created) when
    // that fails. Prints nothing; callers print their own message.
    bool open(const std::string& path);
    // Where the new content is written; valid between open() and commit().
    std::ostream& stream() { return _out; }
    // Flushes, syncs and renames over the target. False when any write or
    // one of these steps failed: the temporary file is then removed and the
    // target left as it was.
    bool commit();
    // The system's reason for the last failure of open() or commit().
    const char* error() const;

    // Whether a file could be put at path now: creates a temporary file
    // beside it and removes it again. False, with the system's reason in
    // reason, when that fails or path names a directory.
    static bool CanReplace(const std::string& path, std::string& reason);

private:
    // Keeps errno of the failed step (EIO when the stream left none) and
    // removes the temporary file.
    void _fail();
    void _discard();

    std::string _target;
    std::string _tempPath;
    int _fd = -1;  // kept open for fsync; the stream writes through its own handle
    int _errno = 0;
    std::ofstream _out;
};
