#pragma once
#include <cstdint>

// Identifies an optimisation algorithm; settings keep per-algorithm values
// in arrays indexed by it.
enum AlgoID : uint32_t {
    ALGO_TOLVAR = 0,  // the bee colony
    ALGO_EVO = 1,
    ALGO_ANNEAL = 2,  // simulated annealing of one agent
    ALGO_ISLANDS = 3,  // colonies and annealers in a ring
};
