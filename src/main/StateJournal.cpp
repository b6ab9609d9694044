#include "main/StateJournal.h"

#include <cstdio>
#include <fstream>

#include "base/CheckedNumber.h"
#include "base/StringUtils.h"
#include "base/TextInput.h"

void StateJournal::AddCommand(const char* word, Handler handler) { _commands.push_back({word, std::move(handler)}); }

bool StateJournal::Load(const std::string& file) {
    if (file.empty()) {
        puts("ProgrmState: No state file specified, starting fresh.");
        return false;
    }
    std::ifstream in;
    if (!openTextInput("ProgramState", file, in, stdout, "ProgramState: State file not found: ")) return false;
    printf("ProgramState: Loading state '%s'\n", file.c_str());
    std::string line;
    unsigned lineNumber = 0;
    while (std::getline(in, line)) {
        chompNewline(line);
        ++lineNumber;
        NumberSource source(file + ":" + std::to_string(lineNumber));
        if (!ExecOneLine(line))
            printf("ProgramState: Failed to exec \"%s\" (line %u)\n", line.c_str(), lineNumber);
    }
    return true;
}

bool StateJournal::ExecOneLine(const std::string& line) {
    if (line.empty() || line[0] == '#') return true;
    std::string cmd, arg;
    if (!splitString(line, cmd, arg)) cmd = line;
    return ExecCommand(cmd, arg);
}

bool StateJournal::ExecCommand(const std::string& cmd, const std::string& arg) {
    for (const Command& entry : _commands)
        if (cmd == entry.word) return entry.handler(arg);
    return _fallback && _fallback(cmd, arg);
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
    for (const std::list<std::string>* lines : {&_head, &_recorded, &_tail}) {
        for (const std::string& line : *lines) {
            out << line << '\n';
            if (!out) return false;
        }
    }
    return static_cast<bool>(out);
}
