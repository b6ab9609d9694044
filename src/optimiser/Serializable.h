#pragma once
#include <string>

class ProgramState;

// Something that writes itself into a state file and reads itself back one
// line at a time. No virtual destructor: nothing is deleted through it.
class Serializable {
public:
    // Queues this object's state-file lines through ProgramState::AddCmd.
    virtual void serialize(ProgramState& state) = 0;
    // Consumes one state-file line; false when the command is not this
    // object's or its argument is unusable.
    virtual bool unserialize(const std::string& key, const std::string& value) = 0;

protected:
    ~Serializable() = default;
};
