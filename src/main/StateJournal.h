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

// What became of one replayed line. A failing line is skipped unless it
// decides what the run reads or optimises: going on without it would make
// another run than the one saved, so the resume is refused.
enum class LineResult { kDone, kSkipped, kRefused };

inline LineResult skippedUnless(bool done) { return done ? LineResult::kDone : LineResult::kSkipped; }
inline LineResult refusedUnless(bool done) { return done ? LineResult::kDone : LineResult::kRefused; }

class StateJournal : public StateLines {
public:
    // Runs one command's argument.
    using Handler = std::function<LineResult(const std::string& arg)>;
    // Takes the command words no handler is registered for; false skips the line.
    using Fallback = std::function<bool(const std::string& cmd, const std::string& arg)>;

    // REQUIRES: no handler registered for `word` yet.
    void AddCommand(const char* word, Handler handler);
    void SetFallback(Fallback fallback) { _fallback = std::move(fallback); }

    // Replays the file line by line; failing lines are reported with their
    // number and skipped. False when the name is empty, the file cannot be
    // opened, or a line refused the resume (Refused() tells; the replay
    // stopped at that line).
    bool Load(const std::string& file);
    bool Refused() const { return _refused; }
    // An empty line or a comment is accepted as it is; otherwise the line
    // is split at its first blank into command and argument.
    LineResult ExecOneLine(const std::string& line);
    // A word no handler takes goes to the fallback, except one that looks
    // like a damaged word of a command that refuses (cut short, or in other
    // case): it refuses too.
    LineResult ExecCommand(const std::string& cmd, const std::string& arg);
    // Registers a command whose failure refuses the resume, for the damaged
    // word check; its handler still says what became of each line.
    void AddRefusingCommand(const char* word, Handler handler);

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
        bool refuses;
    };
    // Whether the word is a refusing command's cut short or in other case.
    bool _DamagedRefusingWord(const std::string& word) const;

    std::vector<Command> _commands;
    bool _refused = false;
    Fallback _fallback;
    std::list<std::string> _recorded;
    std::list<std::string> _head;  // settings lines of the save being made
    std::list<std::string> _tail;  // agent records of the save being made
};
