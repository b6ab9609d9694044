// ProgramState's part of the state file: its own commands, and the saves.
#include <cstdio>
#include <sstream>
#include <string>

#include "base/AtomicFile.h"
#include "base/CheckedNumber.h"
#include "base/StringUtils.h"
#include "main/ProgramState.h"
#include "optimiser/IProblemSolver.h"

void ProgramState::_AddStateCommands() {
    // A PREPARE that fails is reported and skipped; the lines after it are still replayed.
    _journal.AddCommand("PREPARE", [this](const std::string&) { return skippedUnless(Prepare()); });
    _journal.AddCommand("V", [this](const std::string& arg) {
        // The tables were built from the settings in force at PREPARE; changing
        // them afterwards would make agents index tables of another shape.
        if (data.precalculated()) {
            printf("ProgramState: Setting \"%s\" comes after PREPARE and is ignored\n", arg.c_str());
            return LineResult::kSkipped;
        }
        std::string key = arg, value;
        splitString(arg, key, value);
        const bool set = settings.unserialize(key, value);
        // A key of another version is skipped; a known key's value decides the costs.
        return settings.knowsKey(key) ? refusedUnless(set) : skippedUnless(set);
    });
    _journal.AddCommand("ITERATIONS", [this](const std::string& arg) {
        return skippedUnless(StateJournal::ReadNumber(arg, "ITERATIONS", _iterations));
    });
    _journal.AddCommand("RUNTIMESECS", [this](const std::string& arg) {
        return skippedUnless(StateJournal::ReadNumber(arg, "RUNTIMESECS", _runtimeSecs));
    });
    // Registered as refusing so that a damaged word, such as "OBJECT", ends the resume too instead
    // of going to the fallback.
    _journal.AddRefusingCommand("OBJECTIVE",
                                [this](const std::string& arg) { return refusedUnless(_ReadObjective(arg)); });
    // The agent records and whatever else the solver saved.
    _journal.SetFallback([this](const std::string& cmd, const std::string& arg) {
        // Without a solver these lines count as failed and are skipped.
        return _solver && _solver->unserialize(cmd, arg);
    });
}

// Queues the settings, the objective and the solver's records in the journal, then writes them
// behind the counters through an AtomicFile. True only when all lines were written and the commit
// succeeded; with noSave it returns false without a message.
bool ProgramState::SaveState(const std::string& file) {
    if (options.noSave) return false;
    if (!_WritesFiles()) return _HandOverState();
    if (file.empty()) {
        puts("ProgramState::Save() ERROR: No file name set!");
        return false;
    }
    _SavingMark saving;
    printf("ProgramState: Saving state to '%s' ...\n", file.c_str());
    _journal.ClearQueued();
    settings.serialize(_journal);
    _SaveObjective();
    if (_solver) _solver->serialize(_journal);

    AtomicFile out;
    bool saved = out.open(file);
    if (saved) {
        // The running time adds up over resumes: with 100 s read from the resumed state and 20 s
        // in this run, the line says 120.
        const std::string counters = "ITERATIONS " + std::to_string(_iterations) + "\nRUNTIMESECS " +
                                     std::to_string(uint32_t(_runtimeSecs + GetRunningTime())) + "\n";
        // commit() also when a line failed: it gives the file up and keeps the reason.
        bool linesWritten = _journal.WriteLines(out.stream(), counters);
        saved = out.commit() && linesWritten;
    }
    // Cleared after a failure as well, so that no line of this save turns up in a later one.
    _journal.ClearQueued();
    if (!saved) {
        printf("ProgramState: FAILED to open file for writing: %s\n", file.c_str());
        printf("ProgramState: cause: %s\n", out.error());
    }
    // Set only after the commit succeeded, and only when a stop had been asked for by then.
    if (saved && _mustQuit) _savedAfterStop = 1;
    if (saved) puts("State saved.");
    return saved;
}

// For a process that writes no files. The queued lines are thrown away, so what counts here is the
// call of the solver's serialize itself; with no file to fail, the result is true.
bool ProgramState::_HandOverState() {
    _SavingMark saving;
    _journal.ClearQueued();
    if (_solver) _solver->serialize(_journal);
    _journal.ClearQueued();
    return true;
}

bool ProgramState::Load(const std::string& file) {
    // Reset before the replay: a state without an OBJECTIVE line leaves this default in place, as
    // _SaveObjective writes none for ged without a given weight.
    _stateObjective = ObjectiveChoice();
    const bool loaded = _journal.Load(file);
    // Compared after the replay, because _ReadObjective may have just brought the settings to the
    // state's own choice, which is then no change.
    settings.objectiveChanged = !(ObjectiveChoice::of(settings) == _stateObjective);
    return loaded;
}

// Reads "s3" or "s3 0.3"; a third word refuses the line. _stateObjective keeps what the file says,
// while the settings take over only what was not given before.
bool ProgramState::_ReadObjective(const std::string& arg) {
    std::istringstream words(arg);
    std::string name, weight, extra;
    words >> name >> weight >> extra;
    if (!objectiveFromName(name.c_str(), _stateObjective.objective) || !extra.empty()) {
        printf("ProgramState: ERROR: OBJECTIVE needs ged, ec or s3 and at most a weight: \"%s\"\n", arg.c_str());
        return false;
    }
    _stateObjective.weightGiven = !weight.empty();
    // Checked before the settings are touched: "s3 1.5" is refused and leaves them as they were.
    if (_stateObjective.weightGiven &&
        checkedNumber<double>(weight.c_str(), "OBJECTIVE", 0.0, 1.0, _stateObjective.weight) != NumberCheck::kFits)
        return false;
    // Objective and weight yield separately: with ec given but no weight, the line "s3 0.3" keeps
    // ec and still sets the weight to 0.3.
    if (!settings.objectiveGiven) {
        settings.objective = _stateObjective.objective;
        settings.objectiveGiven = _stateObjective.objective != OBJECTIVE_GED;
    }
    if (!settings.seqWeightGiven && _stateObjective.weightGiven) {
        settings.seqWeight = _stateObjective.weight;
        settings.seqWeightGiven = true;
    }
    return true;
}

void ProgramState::_SaveObjective() {
    // The weight goes out only when it was given, so that on a resume _ReadObjective can tell a
    // chosen weight from the default.
    if (settings.objective == OBJECTIVE_GED && !settings.seqWeightGiven) return;
    std::ostringstream arg;
    arg << objectiveName(settings.objective);
    if (settings.seqWeightGiven) arg << ' ' << settings.seqWeight;
    _journal.AddCmd("OBJECTIVE", arg.str(), true);
}
