#pragma once
#include <string>

// Collects the lines of a state file being saved: the head lines (settings)
// are written before the recorded input commands, the tail lines (agent
// records) after them, since replaying an agent needs the prepared networks.
class StateLines {
public:
    virtual void AddLine(const std::string& line, bool head) = 0;
    // Queues the line cmd, one blank, arg.
    void AddCmd(const std::string& cmd, const std::string& arg, bool head) { AddLine(cmd + " " + arg, head); }

protected:
    ~StateLines() = default;
};

// Something that writes itself into a state file and reads itself back one
// line at a time. No virtual destructor: nothing is deleted through it.
class Serializable {
public:
    // Queues this object's state-file lines.
    virtual void serialize(StateLines& lines) = 0;
    // Consumes one state-file line; false when the command is not this
    // object's or its argument is unusable.
    virtual bool unserialize(const std::string& key, const std::string& value) = 0;

protected:
    ~Serializable() = default;
};
