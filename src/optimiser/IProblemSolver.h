#pragma once
#include "base/StateLines.h"

class Agent;

// What the run control knows of an optimiser. No virtual destructor: the
// solver is owned and destroyed by main as its concrete type.
class IProblemSolver : public Serializable {
public:
    // The first agent of the sorted pool; null when the pool is empty.
    virtual Agent* getBestAgent() const = 0;
    // Builds the initial population; called once after any state file was
    // loaded and the worker pool has started.
    virtual void Init() = 0;
    virtual bool IsEmpty() const = 0;

protected:
    ~IProblemSolver() = default;
};
