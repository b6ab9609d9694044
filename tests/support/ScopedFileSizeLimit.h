#pragma once
// Makes writes beyond a size fail with EFBIG for this process and the children
// it starts, as a full disk would; unlike a read-only directory this also
// holds for root. Restores the limit and the SIGXFSZ disposition on exit.
#include <sys/resource.h>

#include <csignal>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        _active = getrlimit(RLIMIT_FSIZE, &_saved) == 0;
        _previousHandler = signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = _saved;
        limited.rlim_cur = bytes;
        _active = _active && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~ScopedFileSizeLimit() {
        if (_active) setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _previousHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    bool active() const { return _active; }

private:
    struct rlimit _saved;
    void (*_previousHandler)(int);
    bool _active;
};
