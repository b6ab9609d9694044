#pragma once
// A solver without a colony: hands out one agent chosen by the test, writes
// the agent lines it is given and records the lines it is asked to read.
#include <string>
#include <vector>

#include "main/ProgramState.h"
#include "optimiser/IProblemSolver.h"

class StubSolver : public IProblemSolver {
public:
    void serialize(StateLines& lines) override {
        for (const std::string& line : agentLines) lines.AddCmd("AGENT", line, false);
    }
    bool unserialize(const std::string& key, const std::string& value) override {
        received.push_back(key + " " + value);
        return key == "AGENT";
    }
    Agent* getBestAgent() const override { return best; }
    void Init() override { ++initCalls; }
    bool IsEmpty() const override { return best == nullptr; }

    Agent* best = nullptr;
    std::vector<std::string> agentLines;
    std::vector<std::string> received;
    int initCalls = 0;
};
