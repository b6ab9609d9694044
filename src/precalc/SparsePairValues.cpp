/*
 * Fills and grows a table whose capacity is a power of two, so that the mask wraps a probe from
 * the last slot to the first.
 */
#include "precalc/SparsePairValues.h"

void SparsePairValues::set(uint32_t varId, uint32_t refId, double value) {
    // At most half full, so that a probe for an unlisted pair ends soon.
    if ((_count + 1) * 2 > _slots.size())
        _grow();
    const uint64_t key = _key(varId, refId);
    uint64_t slot = _home(key);
    while (_slots[slot].key != 0 && _slots[slot].key != key)
        slot = (slot + 1) & _mask;
    if (_slots[slot].key == 0)
        ++_count;
    _slots[slot] = {key, value};
}

void SparsePairValues::_grow() {
    std::vector<Slot> old;
    old.swap(_slots);
    const uint64_t capacity = old.empty() ? 64 : old.size() * 2;
    _slots.assign(capacity, Slot{0, 0.0});
    _mask = capacity - 1;
    _shift = 64;
    // Ends at 64 minus the capacity's base-2 logarithm: 64 slots give a shift of 58 and homes 0 to
    // 63.
    for (uint64_t size = capacity; size > 1; size >>= 1)
        --_shift;
    for (const Slot& entry : old) {
        if (entry.key == 0)
            continue;
        // Homes change with the capacity, so entries are placed anew; their keys are distinct, so
        // any free slot will do.
        uint64_t slot = _home(entry.key);
        while (_slots[slot].key != 0)
            slot = (slot + 1) & _mask;
        _slots[slot] = entry;
    }
}

void SparsePairValues::clear() {
    std::vector<Slot>().swap(_slots);
    _mask = 0;
    _shift = 64;
    _count = 0;
}
