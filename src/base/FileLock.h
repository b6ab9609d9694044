#pragma once
// An advisory lock on a file for as long as this object lives: the kernel
// drops it when the process ends in any way, so a killed holder never
// blocks a later taker. The file itself is never deleted, since deleting it
// would let a waiting taker lock a name no one else sees.
#include <string>

class FileLock {
public:
    enum class Outcome { kTaken, kHeld, kFailed };

    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Creates the file if need be and locks it without waiting; once taken,
    // the file holds this process's id. kHeld: another process holds it,
    // its id in `holder` (0 when the system cannot tell). kFailed: the
    // system's reason in `reason`. REQUIRES: no lock taken yet.
    Outcome take(const std::string& path, long& holder, std::string& reason);

private:
    int _fd = -1;
};
