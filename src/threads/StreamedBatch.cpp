#include "threads/StreamedBatch.h"

#include <exception>

#include "threads/ThreadPool.h"

void StreamedBatch::add(ThreadPool& pool, JobFunction f, void* a1, void* a2, void* a3) {
    if (_used == _submitted) {
        if (_used == _chunks.size()) {
            _chunks.push_back(std::make_unique<JobBatch>());
            _accepted.push_back(false);
        }
        _chunks[_used++]->clear();
    }
    JobBatch& chunk = *_chunks[_used - 1];
    chunk.add(f, a1, a2, a3);
    if (chunk.size() == kChunkJobs)
        submit(pool);
}

void StreamedBatch::submit(ThreadPool& pool) {
    for (; _submitted < _used; ++_submitted)
        _accepted[_submitted] = pool.submit(*_chunks[_submitted]);
}

void StreamedBatch::finish(ThreadPool& pool) {
    submit(pool);
    // The last chunk first: the workers take chunks in order, so once it is
    // done the others mostly are too, and the caller sleeps once, not once
    // per chunk. The earliest chunk's exception wins.
    std::exception_ptr failure;
    for (size_t k = _used; k-- > 0;) {
        if (!_accepted[k])
            continue;
        try {
            pool.wait(*_chunks[k]);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    _used = 0;
    _submitted = 0;
    if (failure)
        std::rethrow_exception(failure);
}
