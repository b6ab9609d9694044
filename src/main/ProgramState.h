#pragma once
// The central object of a run: owns the networks, the precalculated tables and
// the settings, counts iterations and time, saves and resumes state.
#include <csignal>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "base/FileLock.h"
#include "input/ProteinHolder.h"
#include "main/InputLoader.h"
#include "main/Logger.h"
#include "main/RunClock.h"
#include "main/RunResults.h"
#include "main/StartSteps.h"
#include "main/StateJournal.h"
#include "precalc/DataHolder.h"
#include "precalc/NodeMapping.h"
#include "settings/RunOptions.h"
#include "settings/UserSettings.h"

class Agent;
class IProblemSolver;
class ProcessLink;
class ThreadPool;

class ProgramState {
public:
    explicit ProgramState(ThreadPool* pool);
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    // Lifecycle, driven by main().
    // Between the command line's two passes, before any file is read or
    // written: refuses (false, after printing why) a run whose outputs name
    // one of its inputs (those of the command line, given here, and those of
    // a resumed state) or each other, or whose state name another run
    // holds; otherwise holds that name until this object ends.
    bool ClaimRunFiles(const std::vector<NamedFile>& commandLineInputs);
    // Loads the resumed state, prepares, lets the solver build its
    // population and opens the log. False, after printing why, when the run
    // cannot start; nothing has been written then. True but RanOutOfTime()
    // when --maxsecs passed first: Init then stops at the next step's end
    // (counting that --grsig-auto asked for always runs to its end).
    bool Init(IProblemSolver& solver);
    // Whether Init stopped because the time limit passed before the search
    // could run a round; the run then writes nothing and ends.
    bool RanOutOfTime() const { return _ranOutOfTime; }
    void ReportOutOfTime() const { _startSteps.ReportOutOfTime(); }
    // Makes the run one of several processes' shared run: they stop and
    // autosave after the same rounds, and only the leading process writes
    // the log, the report, the alignment and the state file, and locks the
    // state's name. REQUIRES: before ClaimRunFiles; `link` outlives this
    // object.
    void ShareRun(ProcessLink* link) {
        _link = link;
        _consoleEndsOnStop = 1;
    }
    bool SharesRun() const { return _link != nullptr; }
    // Whether a limit is reached; in a shared run (collective) whether a
    // limit is reached or an interrupt arrived in any process.
    bool IsDone();
    // Whether an interrupt asked for a stop; in a shared run (collective)
    // whether one arrived in any process.
    bool StopAsked();
    void NextIteration();
    // Returns false when the report or the state file that was due could not
    // be written (main turns that into a non-zero exit).
    bool Shutdown();

    // Applies the --config settings, checks them and precalculates.
    bool Prepare();
    // Writes the results report, the alignment file, the export and the state
    // file; false if any failed
    // (a state file skipped for --no-save is no failure).
    bool SaveData();
    unsigned GetRunningTime() const { return _clock.RunningTime(); }
    // The standard measures of the agent's alignment, NC included when true
    // pairs are known. REQUIRES: the networks are prepared.
    MeasureValues MeasureAgent(const Agent& agent) const { return _results.MeasureAgent(agent); }
    // --score: prints the scores and measures of the alignment read by Init
    // and writes its report. False, after a message, when the report cannot
    // be written. REQUIRES: Init succeeded with scoreFile set.
    bool ScoreAlignment();
    // The measures of the best agent as they end a run's console output;
    // empty without a best agent or before preparation.
    std::string MeasuresSummary() const;
    // Queues a key=value setting given with --config; false, saying why, when
    // the text is empty, has no '=' or contains a blank.
    bool HandleCommandlineCmd(const char* text);

    // SIGINT and SIGTERM (what timeout and batch schedulers send).
    static void HookSignals();
    // The first interrupt only sets _mustQuit; a second one outside a save
    // ends the process at once. Async-signal-safe.
    static void _OnSignal(int sig);
    // Prints, on the main thread and once, that an interrupt asked for a stop.
    void ReportInterrupt();

    // State file.
    // Replays the file line by line; failing lines are reported and skipped.
    // False only when the name is empty or the file cannot be opened.
    bool Load(const std::string& file);
    // Replaces the file atomically. False when noSave is set (silently), or
    // after printing a message when the file cannot be written; any previous
    // file of that name is then left untouched.
    bool SaveState(const std::string& file);
    // Whether the line was done (not skipped or refused).
    bool _ExecOneLine(const std::string& line) { return _journal.ExecOneLine(line) == LineResult::kDone; }
    bool _ExecCommand(const std::string& cmd, const std::string& arg) {
        return _journal.ExecCommand(cmd, arg) == LineResult::kDone;
    }

    // Input operations: each records its line for the state file on success.
    bool ReadNetwork(const std::string& file) { return _inputs.ReadNetwork(file); }
    bool ReadNetworkSIF(const std::string& file, unsigned group) { return _inputs.ReadNetworkSIF(file, group); }
    bool ReadNetworkEdgeList(const std::string& file, unsigned group) {
        return _inputs.ReadNetworkEdgeList(file, group);
    }
    bool ReadNetworkLEDA(const std::string& file, unsigned group) { return _inputs.ReadNetworkLEDA(file, group); }
    bool ReadDatabaseNetwork(const std::string& file, unsigned group) {
        return _inputs.ReadDatabaseNetwork(file, group, settings.netRead);
    }
    bool ReadGraphletSigs(const std::string& file, unsigned group) { return _inputs.ReadGraphletSigs(file, group); }
    bool ReadBLASTMatrix(const std::string& file) { return _inputs.ReadBLASTMatrix(file); }
    bool ReadSeqSimData(const std::string& file, unsigned group) { return _inputs.ReadSeqSimData(file, group); }
    // Asks for the group's graphlet signatures to be counted from its links
    // when the run is initialised, before preparation.
    void CountGraphletSigs(unsigned group) { _inputs.CountGraphletSigs(group); }
    bool CountsGraphletSigs(unsigned group) const { return _inputs.CountsGraphletSigs(group); }
    // The first signature file read for the group; empty when none was.
    std::string SignatureFileOf(unsigned group) const { return _inputs.SignatureFileOf(group); }
    void SetGroupNames(const std::string& name0, const std::string& name1) { _inputs.SetGroupNames(name0, name1); }

    // _isSaving and _savedAfterStop are written on the main thread only and
    // read by the interrupt handler; _mustQuit is set by the handler.
    static volatile sig_atomic_t _isSaving;
    static volatile sig_atomic_t _mustQuit;
    static volatile sig_atomic_t _savedAfterStop;
    // Set in a shared run: mpirun stops passing the processes' output on
    // once it forwards a stop signal, and a console that nobody reads must
    // not hold up the save, so the first interrupt sends it to /dev/null.
    static volatile sig_atomic_t _consoleEndsOnStop;

    // Constructed first: the registry, the tables and the solvers keep a
    // reference to them.
    tolvar::RunOptions options;
    UserSettings settings;
    ProteinHolder proteins;
    DataHolder data;

    uint32_t _iterations = 0;
    uint32_t _runtimeSecs = 0;
    IProblemSolver* _solver = nullptr;

private:
    // Marks a save in progress for its lifetime (nested marks keep the
    // outer one): the interrupt handler then lets the process finish it
    // rather than leave the temporary files of the report, the alignment,
    // the export or the state behind.
    class _SavingMark {
    public:
        _SavingMark() : _outer(_isSaving) { _isSaving = 1; }
        ~_SavingMark() { _isSaving = _outer; }
        _SavingMark(const _SavingMark&) = delete;
        _SavingMark& operator=(const _SavingMark&) = delete;

    private:
        const sig_atomic_t _outer;
    };

    // "OBJECTIVE <name>" or "OBJECTIVE <name> <weight>"; what the command
    // line gave stays.
    bool _ReadObjective(const std::string& arg);
    // Queues the OBJECTIVE head line unless the objective is the default.
    void _SaveObjective();

    // An objective and its weight, as a state file records them.
    struct ObjectiveChoice {
        ObjectiveID objective = OBJECTIVE_GED;
        bool weightGiven = false;
        double weight = 0.0;
        static ObjectiveChoice of(const UserSettings& s) { return {s.objective, s.seqWeightGiven, s.seqWeight}; }
        bool operator==(const ObjectiveChoice& o) const {
            return objective == o.objective && weightGiven == o.weightGiven && (!weightGiven || weight == o.weight);
        }
    };
    // The resumed state's choice (the default when it has no OBJECTIVE line).
    ObjectiveChoice _stateObjective;
    // PREPARE, V, ITERATIONS and RUNTIMESECS, and the solver's lines.
    void _AddStateCommands();

    // The state file's name as the user gave it (--save, or --resume for a
    // run); empty when the files are to be named after the time.
    std::string _GivenStateName() const;
    // The given name, or a free one after the current time, reserved for
    // this save. False, after a message, when no name can be reserved.
    bool _ChooseStateName(std::string& name) const;
    // The given name, or one after the current time, unreserved: where the
    // files will go, to check the place before any work.
    std::string _PlaceOfStateName() const;
    // A shared run's other processes hand their lines to the leading one
    // instead of writing: always true.
    bool _HandOverState();
    // Takes the lock of a given state name; true without one.
    bool _LockStateName();
    bool _WritesFiles() const;
    // Whether --maxsecs has passed (in a shared run, collective: for any
    // process), noted for RanOutOfTime. Never for --score, which searches nothing.
    bool _OutOfTimeBeforeSearch();

    bool _interruptReported = false;
    bool _ranOutOfTime = false;
    StateJournal _journal;
    std::list<std::string> _cmdlineSettings;
    InputLoader _inputs;
    RunResults _results;
    RunClock _clock;
    StartSteps _startSteps;
    Logger _logger;
    ThreadPool* _pool;
    ProcessLink* _link = nullptr;  // not owned; null unless the run is shared
    FileLock _stateLock;
};
