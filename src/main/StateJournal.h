#pragma once
// The state file's journal: the input commands recorded during the run, in
// the order they were first recorded, each once.
#include <list>
#include <string>

class StateJournal {
public:
    // Appends the line unless an equal one is recorded already.
    void Record(const std::string& line);
    bool IsRecorded(const std::string& line) const;
    const std::list<std::string>& Recorded() const { return _recorded; }

private:
    std::list<std::string> _recorded;
};
