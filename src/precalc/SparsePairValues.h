#pragma once
// Values of the protein pairs an input names, by variable and reference id,
// in one open-addressed table: memory in proportion to the pairs listed, and
// a read is one probe into it most of the time.
#include <cstdint>
#include <vector>

class SparsePairValues {
public:
    // Stores the value of a pair, replacing an earlier one (the last line of
    // a file that names a pair twice wins). REQUIRES: both ids above 0.
    void set(uint32_t varId, uint32_t refId, double value);
    // The stored value of the pair, or null when none is.
    const double* find(uint32_t varId, uint32_t refId) const {
        if (_count == 0)
            return nullptr;
        const uint64_t key = _key(varId, refId);
        for (uint64_t slot = _home(key);; slot = (slot + 1) & _mask) {
            if (_slots[slot].key == key)
                return &_slots[slot].value;
            if (_slots[slot].key == 0)
                return nullptr;
        }
    }

    uint64_t size() const { return _count; }
    uint64_t bytes() const { return _slots.capacity() * sizeof(Slot); }
    void clear();

private:
    struct Slot {
        uint64_t key;  // 0: empty, as no id is 0
        double value;
    };
    static uint64_t _key(uint32_t varId, uint32_t refId) { return uint64_t(varId) << 32 | refId; }
    // Fibonacci hashing: the ids of a file's pairs come in runs, which the
    // multiplication spreads over the whole table.
    uint64_t _home(uint64_t key) const { return (key * 0x9E3779B97F4A7C15ull) >> _shift; }
    void _grow();

    std::vector<Slot> _slots;
    uint64_t _mask = 0;
    unsigned _shift = 64;
    uint64_t _count = 0;
};
