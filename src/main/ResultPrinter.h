#pragma once
// The results report: summary of the best alignment so far, one row per
// mapping position in use, best pair score first.
#include <cstdint>
#include <ostream>

#include "main/ReportedAlignment.h"

// A sort key with a payload; ordered by value alone, ascending.
template <typename T>
struct SortableHelper {
    double value;
    T payload;
    bool operator<(const SortableHelper& other) const { return value < other.value; }
};

class ResultPrinter {
public:
    // The report of an agent of the prepared networks. Write errors are left
    // to the caller to detect on the stream.
    static void AsList(const tolvar::ReportedAlignment& result, std::ostream& out);
};
