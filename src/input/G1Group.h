#pragma once
// Which network is G1 for the measures and for the ec and s3 objectives: the
// one with fewer proteins, on a tie the one with fewer links (on the simple
// view), then group 0. G2 is the other. Both must take the same network, or
// a search would raise one EC while the report prints another.
#include <cstdint>

namespace tolvar {

struct NetworkSize {
    uint64_t proteins;
    uint64_t links;
};

unsigned g1Group(const NetworkSize& group0, const NetworkSize& group1);

}  // namespace tolvar
