#pragma once
// The state file's journal: a text file of commands that rebuilds a run when
// replayed in order (settings, input files, PREPARE, agent records). Each
// part of the run registers the commands it handles; the input commands
// recorded during the run are kept in the order first recorded, each once.
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "base/StateLines.h"

class StateJournal : public StateLines {
public:
    // Runs one command's argument; false when the line fails.
    using Handler = std::function<bool(const std::string& arg)>;
    // Takes the command words no handler is registered for.
    using Fallback = std::function<bool(const std::string& cmd, const std::string& arg)>;

    // REQUIRES: no handler registered for `word` yet.
    void AddCommand(const char* word, Handler handler);
    void SetFallback(Fallback fallback) { _fallback = std::move(fallback); }

    // Replays the file line by line; failing lines are reported with their
    // number and skipped. False only when the name is empty or the file
    // cannot be opened.
    bool Load(const std::string& file);
    // An empty line or a comment is accepted as it is; otherwise the line
    // is split at its first blank into command and argument.
    bool ExecOneLine(const std::string& line);
    bool ExecCommand(const std::string& cmd, const std::string& arg);

    // A command's number: a whole number within [0, largest], or the line
    // fails with a message.
    static bool ReadNumber(const std::string& text, const char* command, uint32_t& field,
                           uint32_t largest = std::numeric_limits<uint32_t>::max());

    // Appends the line unless an equal one is recorded already.
    void Record(const std::string& line);
    bool IsRecorded(const std::string& line) const;
    const std::list<std::string>& Recorded() const { return _recorded; }

    // Queues a line of the save being made.
    void AddLine(const std::string& line, bool head) override;
    // Forgets the lines queued for a save.
    void ClearQueued();
    // `first` lines, then the head lines, the recorded commands and the tail
    // lines, each ended by a line feed; false on a stream error.
    bool WriteLines(std::ostream& out, const std::string& first) const;

private:
    struct Command {
        const char* word;
        Handler handler;
    };
    std::vector<Command> _commands;
    Fallback _fallback;
    std::list<std::string> _recorded;
    std::list<std::string> _head;  // settings lines of the save being made
    std::list<std::string> _tail;  // agent records of the save being made
};
