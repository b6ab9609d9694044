/*
 * Replays a state file and collects the lines of the next one. Load passes each line to
 * ExecOneLine, which splits off the word for ExecCommand to find its handler, and the result
 * decides whether the replay goes on. Handlers and fallback must therefore be registered before
 * Load. For a save, WriteLines joins the lines queued by AddLine with the recorded ones, which
 * ClearQueued leaves alone.
 */
#include "main/StateJournal.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "base/CheckedNumber.h"
#include "base/StringUtils.h"
#include "base/TextInput.h"

void StateJournal::AddCommand(const char* word, Handler handler) {
    _commands.push_back({word, std::move(handler), false});
}

void StateJournal::AddRefusingCommand(const char* word, Handler handler) {
    _commands.push_back({word, std::move(handler), true});
}

bool StateJournal::Load(const std::string& file) {
    if (file.empty()) {
        puts("ProgrmState: No state file specified, starting fresh.");
        return false;
    }
    TextInputStream in;
    if (!openTextInput("ProgramState", file, in, stdout, "ProgramState: State file not found: ")) return false;
    printf("ProgramState: Loading state '%s'\n", file.c_str());
    std::string line;
    unsigned lineNumber = 0;
    while (std::getline(in, line)) {
        chompNewline(line);
        ++lineNumber;
        NumberSource source(file + ":" + std::to_string(lineNumber));
        const LineResult result = ExecOneLine(line);
        if (result == LineResult::kDone) continue;
        printf("ProgramState: Failed to exec \"%s\" (line %u)\n", line.c_str(), lineNumber);
        if (result == LineResult::kRefused) {
            printf("Error: %s:%u: this line decides what the run reads or optimises: resume refused, the state "
                   "file is left as it is\n",
                   file.c_str(), lineNumber);
            _refused = true;
            return false;
        }
    }
    return true;
}

LineResult StateJournal::ExecOneLine(const std::string& line) {
    if (line.empty() || line[0] == '#') return LineResult::kDone;
    std::string cmd, arg;
    // A word alone, such as PREPARE, does not split and is the whole command.
    if (!splitString(line, cmd, arg)) cmd = line;
    return ExecCommand(cmd, arg);
}

LineResult StateJournal::ExecCommand(const std::string& cmd, const std::string& arg) {
    // The first match wins; a second handler for the same word would never run.
    for (const Command& entry : _commands)
        if (cmd == entry.word) return entry.handler(arg);
    // Comes before the fallback, so no command left to the fallback may be a beginning of a
    // refusing word, in whatever case.
    if (_DamagedRefusingWord(cmd)) return LineResult::kRefused;
    return skippedUnless(_fallback && _fallback(cmd, arg));
}

// With OBJECTIVE registered, "OBJEC" and "objective" count as damaged, while "OBJECTIVES" and
// "OBJEXTIVE" do not.
bool StateJournal::_DamagedRefusingWord(const std::string& word) const {
    // An empty word is a beginning of every word and would match them all.
    if (word.empty()) return false;
    std::string lowered = word;
    strToLower(lowered);
    for (const Command& entry : _commands) {
        if (!entry.refuses) continue;
        std::string known = entry.word;
        strToLower(known);
        if (known.compare(0, lowered.size(), lowered) == 0) return true;
    }
    return false;
}

bool StateJournal::ReadNumber(const std::string& text, const char* command, uint32_t& field, uint32_t largest) {
    return checkedNumber<uint32_t>(text.c_str(), command, 0, largest, field) == NumberCheck::kFits;
}

void StateJournal::Record(const std::string& line) {
    if (!IsRecorded(line)) _recorded.push_back(line);
}

bool StateJournal::IsRecorded(const std::string& line) const {
    for (const std::string& known : _recorded)
        if (known == line) return true;
    return false;
}

void StateJournal::AddLine(const std::string& line, bool head) { (head ? _head : _tail).push_back(line); }

void StateJournal::ClearQueued() {
    _head.clear();
    _tail.clear();
}

bool StateJournal::WriteLines(std::ostream& out, const std::string& first) const {
    out << first;
    // The order matters on replay: settings after PREPARE are ignored, so the head precedes the
    // recorded commands, and the agent records follow what they build on.
    for (const std::list<std::string>* lines : {&_head, &_recorded, &_tail}) {
        for (const std::string& line : *lines) {
            out << line << '\n';
            if (!out) return false;
        }
    }
    return static_cast<bool>(out);
}
