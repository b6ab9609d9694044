// ProgramState's state file: a text journal of commands that rebuilds a run
// when replayed in order (settings, input files, PREPARE, agent records).
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "base/AtomicFile.h"
#include "base/CheckedNumber.h"
#include "base/StringUtils.h"
#include "input/TextInput.h"
#include "main/ProgramState.h"
#include "optimiser/IProblemSolver.h"

const ProgramState::StateCommand ProgramState::internalVars[] = {
    {"GRPN", _Cmd_GRPN},
    {"GRSIGS", _Cmd_GRSIGS},
    {"NTW", _Cmd_NTW},
    {"NTWSIF", _Cmd_NTWSIF},
    {"BLASTMTX", _Cmd_BLASTMTX},
    {"PREPARE", _Cmd_PREPARE},
    {"V", _Cmd_V},
    {"ITERATIONS", _Cmd_ITERATIONS},
    {"RUNTIMESECS", _Cmd_RUNTIMESECS},
    {"SEQSIM", _Cmd_SEQSIM},
    {"NTWEL", _Cmd_NTWEL},
    {"NTWGW", _Cmd_NTWGW},
    {"OBJECTIVE", _Cmd_OBJECTIVE},
};

bool ProgramState::Load(const std::string& file) {
    if (file.empty()) {
        puts("ProgrmState: No state file specified, starting fresh.");
        return false;
    }
    std::ifstream in;
    TextOpenResult opened = openTextInput("ProgramState", file, in);
    if (opened != TextOpenResult::kOpened) {
        if (opened == TextOpenResult::kNotFound) printf("ProgramState: State file not found: %s\n", file.c_str());
        return false;
    }
    printf("ProgramState: Loading state '%s'\n", file.c_str());
    _stateObjective = ObjectiveChoice();
    std::string line;
    unsigned lineNumber = 0;
    while (std::getline(in, line)) {
        chompNewline(line);
        ++lineNumber;
        NumberSource source(file + ":" + std::to_string(lineNumber));
        if (!_ExecOneLine(line))
            printf("ProgramState: Failed to exec \"%s\" (line %u)\n", line.c_str(), lineNumber);
    }
    settings.objectiveChanged = !(ObjectiveChoice::of(settings) == _stateObjective);
    return true;
}

bool ProgramState::SaveState(const std::string& file) {
    if (settings.noSave) return false;
    if (!_WritesFiles()) return _HandOverState();
    if (file.empty()) {
        puts("ProgramState::Save() ERROR: No file name set!");
        return false;
    }
    _isSaving = 1;
    printf("ProgramState: Saving state to '%s' ...\n", file.c_str());
    _headCmds.clear();
    _tailCmds.clear();
    settings.serialize(*this);
    _SaveObjective();
    if (_solver) _solver->serialize(*this);

    AtomicFile out;
    bool saved = out.open(file);
    if (saved) {
        // commit() also when a line failed: it gives the file up and keeps the reason.
        bool linesWritten = _WriteStateLines(out.stream());
        saved = out.commit() && linesWritten;
    }
    _headCmds.clear();
    _tailCmds.clear();
    if (!saved) {
        printf("ProgramState: FAILED to open file for writing: %s\n", file.c_str());
        printf("ProgramState: cause: %s\n", out.error());
    }
    if (saved && _mustQuit) _savedAfterStop = 1;
    _isSaving = 0;
    if (saved) puts("State saved.");
    return saved;
}

bool ProgramState::_HandOverState() {
    _isSaving = 1;
    _tailCmds.clear();
    if (_solver) _solver->serialize(*this);
    _tailCmds.clear();
    _isSaving = 0;
    return true;
}

bool ProgramState::_WriteStateLines(std::ostream& out) const {
    out << "ITERATIONS " << _iterations << '\n';
    out << "RUNTIMESECS " << uint32_t(_runtimeSecs + GetRunningTime()) << '\n';
    for (const std::list<std::string>* lines : {&_headCmds, &_journal.Recorded(), &_tailCmds}) {
        for (const std::string& line : *lines) {
            out << line << '\n';
            if (!out) return false;
        }
    }
    return static_cast<bool>(out);
}

void ProgramState::AddLine(const std::string& line, bool head) { (head ? _headCmds : _tailCmds).push_back(line); }

bool ProgramState::_ExecOneLine(const std::string& line) {
    if (line.empty() || line[0] == '#') return true;
    std::string cmd, arg;
    if (!splitString(line, cmd, arg)) cmd = line;
    return _ExecCommand(cmd, arg);
}

bool ProgramState::_ExecCommand(const std::string& cmd, const std::string& arg) {
    for (const StateCommand& entry : internalVars)
        if (cmd == entry.word) return entry.handler(arg);
    return _solver && _solver->unserialize(cmd, arg);
}

// Text that is no number gives 0; a number that does not fit [0, largest]
// fails the line.
static bool readNumber(const std::string& text, const char* command, uint32_t& field,
                       uint32_t largest = std::numeric_limits<uint32_t>::max()) {
    switch (checkedNumber<uint32_t>(text.c_str(), command, 0, largest, field)) {
        case NumberCheck::kFits: return true;
        case NumberCheck::kNotANumber: field = 0; return true;
        case NumberCheck::kOutOfRange: break;
    }
    return false;
}

// Splits "group file"; false unless the group number is 0 or 1.
static bool splitGroupAndFile(const std::string& arg, const char* command, unsigned& group, std::string& file) {
    std::string groupText;
    return splitString(arg, groupText, file) && readNumber(groupText, command, group, 1);
}

bool ProgramState::_Cmd_GRPN(const std::string& arg) {
    std::string name0, name1;
    if (!splitString(arg, name0, name1)) return false;
    _instance->SetGroupNames(name0, name1);
    return true;
}

bool ProgramState::_Cmd_GRSIGS(const std::string& arg) {
    unsigned group;
    std::string file;
    return splitGroupAndFile(arg, "GRSIGS", group, file) && _instance->ReadGraphletSigs(file, group);
}

bool ProgramState::_Cmd_NTW(const std::string& arg) { return _instance->ReadNetwork(arg); }

bool ProgramState::_Cmd_NTWSIF(const std::string& arg) {
    unsigned group;
    std::string file;
    return splitGroupAndFile(arg, "NTWSIF", group, file) && _instance->ReadNetworkSIF(file, group);
}

bool ProgramState::_Cmd_BLASTMTX(const std::string& arg) { return _instance->ReadBLASTMatrix(arg); }

bool ProgramState::_Cmd_PREPARE(const std::string&) { return _instance->Prepare(); }

bool ProgramState::_Cmd_V(const std::string& arg) {
    // The tables were built from the settings in force at PREPARE; changing
    // them afterwards would make agents index tables of another shape.
    if (_instance->data.precalculated) {
        printf("ProgramState: Setting \"%s\" comes after PREPARE and is ignored\n", arg.c_str());
        return false;
    }
    std::string key, value;
    return splitString(arg, key, value) && _instance->settings.unserialize(key, value);
}

bool ProgramState::_Cmd_ITERATIONS(const std::string& arg) {
    return readNumber(arg, "ITERATIONS", _instance->_iterations);
}

bool ProgramState::_Cmd_RUNTIMESECS(const std::string& arg) {
    return readNumber(arg, "RUNTIMESECS", _instance->_runtimeSecs);
}

bool ProgramState::_Cmd_SEQSIM(const std::string& arg) {
    unsigned group;
    std::string file;
    return splitGroupAndFile(arg, "SEQSIM", group, file) && _instance->ReadSeqSimData(file, group);
}

// "OBJECTIVE <name>" or "OBJECTIVE <name> <weight>"; what the command line
// gave stays.
bool ProgramState::_Cmd_OBJECTIVE(const std::string& arg) {
    std::istringstream words(arg);
    std::string name, weight, extra;
    words >> name >> weight >> extra;
    ObjectiveChoice& saved = _instance->_stateObjective;
    if (!objectiveFromName(name.c_str(), saved.objective) || !extra.empty()) {
        printf("ProgramState: ERROR: OBJECTIVE needs ged, ec or s3 and at most a weight: \"%s\"\n", arg.c_str());
        return false;
    }
    saved.weightGiven = !weight.empty();
    if (saved.weightGiven &&
        checkedNumber<double>(weight.c_str(), "OBJECTIVE", 0.0, 1.0, saved.weight) != NumberCheck::kFits)
        return false;
    UserSettings& settings = _instance->settings;
    if (!settings.objectiveGiven) {
        settings.objective = saved.objective;
        settings.objectiveGiven = saved.objective != OBJECTIVE_GED;
    }
    if (!settings.seqWeightGiven && saved.weightGiven) {
        settings.seqWeight = saved.weight;
        settings.seqWeightGiven = true;
    }
    return true;
}

void ProgramState::_SaveObjective() {
    if (settings.objective == OBJECTIVE_GED && !settings.seqWeightGiven) return;
    std::ostringstream arg;
    arg << objectiveName(settings.objective);
    if (settings.seqWeightGiven) arg << ' ' << settings.seqWeight;
    AddCmd("OBJECTIVE", arg.str(), true);
}

bool ProgramState::_Cmd_NTWEL(const std::string& arg) {
    unsigned group;
    std::string file;
    return splitGroupAndFile(arg, "NTWEL", group, file) && _instance->ReadNetworkEdgeList(file, group);
}

bool ProgramState::_Cmd_NTWGW(const std::string& arg) {
    unsigned group;
    std::string file;
    return splitGroupAndFile(arg, "NTWGW", group, file) && _instance->ReadNetworkLEDA(file, group);
}
