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

private:
    void _discard();

    std::string _target;
    std::string _tempPath;
    int _fd = -1;  // kept open for fsync; the stream writes through its own handle
    std::ofstream _out;
};
