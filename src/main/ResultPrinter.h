#pragma once
// The results report: summary of the best alignment so far, one row per
// mapping position in use, best pair score first.
#include <cstdint>
#include <ostream>

class Agent;
class ProgramState;

// A sort key with a payload; ordered by value alone, ascending.
template <typename T>
struct SortableHelper {
    double value;
    T payload;
    bool operator<(const SortableHelper& other) const { return value < other.value; }
};

class ResultPrinter {
public:
    // REQUIRES: state has a solver with a non-empty, sorted pool.
    // Write errors are left to the caller to detect on the stream.
    static void AsList(const ProgramState& state, std::ostream& out);
    // The report of any agent of the prepared networks.
    static void AsList(const ProgramState& state, const Agent& agent, std::ostream& out);
};
