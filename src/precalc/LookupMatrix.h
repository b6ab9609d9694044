#pragma once
#include <sys/mman.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// Dense table indexed by node ids. The row stride is a power of two so that a
// lookup is one shift, one OR and one load: element (column x, row y) lives at
// data[(y << shift) | x]. Columns from width up to the stride are padding.
template <typename T>
class LookupMatrix {
    static_assert(std::is_trivially_copyable<T>::value, "a table's elements start as zero bytes");
    // Tables of 10,000 rows span gigabytes read at random: on pages of 2 MiB
    // a lookup rarely misses the address translation cache as well.
    static constexpr size_t kHugePage = size_t(2) << 20;

public:
    T* data = nullptr;   // height << shift elements, owned
    uint64_t shift = 0;  // stride is 2^shift, the smallest power of two >= width
    uint64_t width = 0;
    uint64_t height = 0;

    LookupMatrix() = default;
    ~LookupMatrix() { free(data); }
    LookupMatrix(const LookupMatrix&) = delete;
    LookupMatrix& operator=(const LookupMatrix&) = delete;

    // Replaces the table by one of w columns and h rows, every element zero.
    // A zero dimension empties the table. Ends the program with a message
    // when the memory cannot be had: large networks need tables of gigabytes.
    void resize(uint64_t w, uint64_t h) {
        clear();
        if (w == 0 || h == 0)
            return;
        width = w;
        height = h;
        while ((uint64_t(1) << shift) < w)
            ++shift;
        const size_t bytes = size_t(h << shift) * sizeof(T);
        const bool huge = bytes >= kHugePage;
        void* block = nullptr;
        if (posix_memalign(&block, huge ? kHugePage : 64, bytes) != 0)
            block = nullptr;
        data = static_cast<T*>(block);
        if (!data) {
            printf("DataHolder: ERROR: Out of memory for a lookup table of %llu x %llu entries\n",
                   (unsigned long long)w, (unsigned long long)h);
            exit(1);
        }
        if (huge)
            madvise(block, bytes, MADV_HUGEPAGE);  // a hint: refused, the table works as well
        memset(block, 0, bytes);
    }

    void clear() {
        free(data);
        data = nullptr;
        shift = width = height = 0;
    }

    T& at(uint64_t x, uint64_t y) { return data[(y << shift) | x]; }
    const T& at(uint64_t x, uint64_t y) const { return data[(y << shift) | x]; }
    T* row(uint64_t y) { return data + (y << shift); }
    const T* row(uint64_t y) const { return data + (y << shift); }
};
