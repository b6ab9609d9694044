#include "base/FileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FileLock::~FileLock() {
    if (_fd >= 0) close(_fd);
}

FileLock::Outcome FileLock::take(const std::string& path, long& holder, std::string& reason) {
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = strerror(errno);
        return Outcome::kFailed;
    }
    // A record lock, not flock: the kernel names its holder. The holder may
    // end between our two calls; a few rounds settle it.
    int failure = 0;
    for (unsigned attempt = 0; attempt < 8 && !failure; ++attempt) {
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (fcntl(fd, F_SETLK, &whole) == 0) {
            _fd = fd;
            // Only for people who look: the lock itself is the kernel's.
            const std::string id = std::to_string(long(getpid())) + "\n";
            const bool noted = ftruncate(fd, 0) == 0 && write(fd, id.data(), id.size()) == ssize_t(id.size());
            (void)noted;
            return Outcome::kTaken;
        }
        if (errno != EACCES && errno != EAGAIN) {
            failure = errno;
        } else if (fcntl(fd, F_GETLK, &whole) != 0) {
            failure = errno;
        } else if (whole.l_type != F_UNLCK) {
            holder = long(whole.l_pid);
            close(fd);
            return Outcome::kHeld;
        }
    }
    reason = failure ? strerror(failure) : "the lock changed hands too often";
    close(fd);
    return Outcome::kFailed;
}
