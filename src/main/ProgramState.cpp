/*
 * Takes a run from its claimed files through loading, preparation and the first population to the
 * rounds and the saves. Init stores the solver that NextIteration works on, so it has to come
 * first. Where several processes are linked, failures, time limits and saves are agreed through
 * anyOf, so all of them must reach these calls in the same order. A first signal only sets a flag
 * for the normal flow to poll; a further one outside a save ends the process.
 */
#include "main/ProgramState.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "base/CheckedNumber.h"
#include "base/SignalSafeOutput.h"
#include "base/StringUtils.h"
#include "islands/ProcessLink.h"
#include "main/SaveName.h"
#include "optimiser/IProblemSolver.h"
#include "agent/Agent.h"
#include "threads/ThreadPool.h"
#include "base/StepTimes.h"

// Static because a signal handler is given no object, and volatile sig_atomic_t because the
// handler and the main flow share them.
volatile sig_atomic_t ProgramState::_isSaving = 0;
volatile sig_atomic_t ProgramState::_mustQuit = 0;
volatile sig_atomic_t ProgramState::_savedAfterStop = 0;
volatile sig_atomic_t ProgramState::_consoleEndsOnStop = 0;

// The input loader registers its commands with the journal while it is being constructed, so
// _journal must be declared before _inputs in the class.
ProgramState::ProgramState(ThreadPool* pool)
    : proteins(settings), data(settings), _inputs(settings, options, proteins, _journal, pool),
      _results(settings, options, proteins, data), _clock(options), _startSteps(options), _pool(pool) {
    data.setThreadPool(pool);
    _AddStateCommands();
}

ProgramState::~ProgramState() {
    _logger.close();
}

// Collects every file the run will read, including those named inside the state to resume, and
// every file it will write, then makes sure that no output is also an input.
bool ProgramState::ClaimRunFiles(const std::vector<NamedFile>& commandLineInputs) {
    std::vector<NamedFile> inputs = commandLineInputs;
    const struct {
        const std::string& path;
        const char* option;
        const char* what;
    } named[] = {{options.truthFile, "truth", "true pairs"},
                 {options.startFile, "start", "start alignment"},
                 {options.scoreFile, "score", "alignment to score"}};
    for (const auto& file : named)
        if (!file.path.empty()) inputs.push_back({file.path, file.option, file.what});
    if (!options.resumeFile.empty()) {
        inputs.push_back({options.resumeFile, "resume", "state file", true});
        const std::vector<NamedFile> stateInputs = InputLoader::FilesOfState(options.resumeFile);
        inputs.insert(inputs.end(), stateInputs.begin(), stateInputs.end());
    }
    std::vector<NamedFile> outputs = _results.OutputFiles(_GivenStateName(), options.saveNamed ? "save" : "resume");
    // Scoring opens no log, so a log file counts as an output only when there is a search to log.
    if (options.scoreFile.empty() && options.logIterations && !options.logFile.empty())
        outputs.push_back({options.logFile, "logfile", "statistics log"});
    // The names are compared first, so a clash is reported without taking a lock. Among linked
    // processes one failure makes the claim fail for all.
    bool claimed = filesKeptApart(outputs, inputs) && _LockStateName();
    // Only the leading process locks: the others must end with it, not wait
    // for it in the run's first collective step.
    if (_link) claimed = !_link->anyOf(!claimed);
    return claimed;
}

// Takes the lock only for a name the user gave and only in the process that writes. Only a lock
// held by another run stops this one.
bool ProgramState::_LockStateName() {
    const std::string name = _GivenStateName();
    if (name.empty() || !_WritesFiles()) return true;
    const std::string lockName = name + SaveName::kLockSuffix;
    long holder = 0;
    std::string reason;
    const FileLock::Outcome outcome = _stateLock.take(lockName, holder, reason);
    if (outcome == FileLock::Outcome::kHeld) {
        printf("Error: The state '%s' is in use by another run (process %ld holds '%s')\n", name.c_str(), holder,
               lockName.c_str());
        return false;
    }
    // Where no lock file can be made no state can be either, which the check
    // of the output places reports; a file system without locks must not
    // stop the run.
    if (outcome == FileLock::Outcome::kFailed)
        printf("WARNING: The state '%s' cannot be locked ('%s': %s): nothing keeps another run from writing it too\n",
               name.c_str(), lockName.c_str(), reason.c_str());
    return true;
}

// True does not mean that a population exists: Init also succeeds when time runs out before the
// search or when only an alignment is to be scored.
bool ProgramState::Init(IProblemSolver& solver) {
    _solver = &solver;
    _startSteps.Record("reading the inputs", 0.0);
    // Checked before loading and preparing, so that an output place that cannot be used does not
    // cost that work.
    if (!_results.CheckOutputPlaces(_PlaceOfStateName())) return false;
    HookSignals();
    if (_pool && !_pool->start(options.numThreads)) {
        puts("Error: The worker threads could not be started, nothing done and nothing saved");
        return false;
    }

    if (!options.resumeFile.empty()) {
        StartSteps::Timed step(_startSteps, "loading the state");
        if (Load(options.resumeFile)) {
            if (_solver->IsEmpty() && !options.acceptEmpty) {
                puts("Error: Empty state (use --accept-empty to load it anyway if this is intended)");
                return false;
            }
            puts("=== Loaded state ===");
        } else if (_journal.Refused()) {
            // The state file was found but one of its lines was refused; --create must not turn
            // that into a fresh state.
            return false;
        } else {
            // --create starts afresh only where there is no file: one that
            // exists but cannot be read would be replaced by the first save.
            if (!options.createState || access(options.resumeFile.c_str(), F_OK) == 0) {
                puts("Error: --resume specified, but failed to load state (use --create to override)");
                return false;
            }
            puts("=== Creating new state ===");
        }
    }

    // A state with a PREPARE line was already prepared while it was loaded, and then this is
    // skipped.
    if (!data.precalculated()) {
        // Has to come before Prepare, which works on the proteins that these signatures are read
        // into.
        if (!_inputs.LoadCountedGraphletSigs(_startSteps)) return false;
        if (_OutOfTimeBeforeSearch()) return true;
        StartSteps::Timed step(_startSteps, "preparing the networks and scores");
        if (!Prepare()) {
            puts("ERROR: ProgramState::Prepare() failed!");
            return false;
        }
        puts("State prepared and ready to go!");
    }
    // Asked again because loading and preparing may themselves have used up the time.
    if (_OutOfTimeBeforeSearch()) return true;

    if (!_results.ReadAlignmentFiles(*_solver)) return false;
    // Scoring needs the prepared data and the alignment just read, but no clock, population or
    // log.
    if (!options.scoreFile.empty()) return true;

    _clock.Start(_iterations);
    {
        StepTimes::Step step("first population");
        StartSteps::Timed timed(_startSteps, "building the first population");
        _solver->Init();
    }
    StepTimes::peakMemory("first population built");
    // Checked before the log opens: a log of no round must not be appended.
    if (_OutOfTimeBeforeSearch()) return true;

    // Opened for appending, so a resumed run adds to its earlier log. In processes that write no
    // files the logger stays closed, and due then answers false.
    if (options.logIterations == 0 || options.logFile.empty() || !_WritesFiles()) {
        puts("Logging disabled.");
    } else if (_logger.open(options.logFile.c_str(), true, _results.LogColumns())) {
        printf("Opened log file '%s', logging every %u iterations.\n", options.logFile.c_str(),
               options.logIterations);
    } else {
        printf("WARNING: Failed to open log file '%s'\n", options.logFile.c_str());
    }
    return true;
}

// Scoring is never cut short by the time limit. Otherwise one process over its limit stops all
// linked ones, and the answer is kept in _ranOutOfTime.
bool ProgramState::_OutOfTimeBeforeSearch() {
    if (!options.scoreFile.empty()) return false;
    bool passed = options.runClock.passed(options.maxSecs);
    if (_link) passed = _link->anyOf(passed);
    _ranOutOfTime = passed;
    return passed;
}

bool ProgramState::ScoreAlignment() {
    _SavingMark saving;
    std::string stateName;
    // Processes that write no files keep an empty name and so pass an empty report name, but they
    // still take part in the scoring.
    if (_WritesFiles() && !_ChooseStateName(stateName)) return false;
    const std::string reportName = stateName.empty() ? "" : stateName + SaveName::kReportSuffix;
    const bool scored = _results.ScoreAlignment(_iterations, reportName);
    // The empty report that reserved a name of our own must not stay behind.
    if (!scored && !reportName.empty() && _GivenStateName().empty()) unlink(reportName.c_str());
    return scored;
}

// Runs for a new state and also from a state's PREPARE line. A failure at any step returns at
// once, and the steps after it are not run.
bool ProgramState::Prepare() {
    // The --config values come from no file, also when a state's PREPARE line runs this.
    NumberSource commandLine("");
    // Applied this late so that --config values win over settings that the state's earlier lines
    // brought in.
    for (const std::string& line : _cmdlineSettings) {
        std::string key, value;
        if (!splitString(line, key, value) || !settings.unserialize(key, value)) {
            printf("ProgramState: Unknown command-line setting: \"%s\"\n", line.c_str());
            return false;
        }
    }
    // Must follow the loop above, which may have changed forceUndirectedEdges, and precede the
    // check that applies the settings.
    _inputs.KeepEdgeDirectionsRead();
    if (!settings.CheckAndApply()) {
        puts("!! Settings check failed, settings are not sane and will cause problems.");
        return false;
    }
    data.setProteins(&proteins);
    {
        StepTimes::Step step("prepare networks");
        if (!proteins.Prepare()) return false;
    }
    StepTimes::table("registry blastMatrix (released)", proteins.blastMatrix.data.size() * sizeof(double));
    {
        StepTimes::Step step("precalculation");
        if (!data.Precalc()) return false;
    }
    _results.MeasurePreparedNetworks();
    // Recorded last, so a preparation that failed leaves no PREPARE line behind.
    _journal.Record("PREPARE");
    return true;
}

bool ProgramState::IsDone() {
    bool done = _clock.LimitReached(_iterations, _solver != nullptr);
    // The limit is first judged by each process alone; the shared answer below then makes them
    // leave after the same round.
    if (!_link) return done;
    // Every process stops after the same round: an interrupt of one stops all.
    return _link->anyOf(done || _mustQuit);
}

// Tells of an interrupt alone, without the limits that IsDone looks at. It is a shared step when
// linked, so every process has to call it.
bool ProgramState::StopAsked() { return _link ? _link->anyOf(_mustQuit) : bool(_mustQuit); }

bool ProgramState::_WritesFiles() const { return !_link || _link->leads(); }

void ProgramState::NextIteration() {
    // Logs before the round is counted, so the first round of a new state appears as iteration 0.
    // due is asked first because the figures are worked out only for lines that are shown. The
    // time adds this run's seconds to those of earlier runs.
    if (!_solver->IsEmpty() && _logger.due(_iterations))
        _logger.log(_results.Round(*_solver->getBestAgent(), _iterations, _runtimeSecs + GetRunningTime()));
    ++_iterations;

    if (!_solver->IsEmpty()) _clock.NoteBestScore(_solver->getBestAgent()->getFinalScore());

    if (options.autosaveSecs) {
        // Read once before the save and handed to Autosaved afterwards, so the time the save takes
        // does not shift the value.
        uint32_t now = GetRunningTime();
        bool due = _clock.AutosaveDue(now);
        // The save gathers every process's islands: all save together.
        if (_link) due = _link->anyOf(due);
        if (due) {
            SaveData();
            _clock.Autosaved(now);
        }
    }
}

std::string ProgramState::_GivenStateName() const {
    // --score's report must not replace the report of the state it resumed.
    if (!options.scoreFile.empty() && !options.saveNamed) return "";
    return options.saveFile;
}

// A given name is used as it stands. Otherwise reserve picks one from the time and leaves an empty
// report under it, which the caller must remove if no report gets written.
bool ProgramState::_ChooseStateName(std::string& name) const {
    name = _GivenStateName();
    if (!name.empty()) return true;
    std::string reason;
    name = SaveName::reserve(generateTimestampStr(), reason);
    if (!name.empty()) return true;
    printf("Error: No free name for the files of this save: %s\n", reason.c_str());
    return false;
}

// Serves only to check the place. Without a given name it makes up one from the current time and
// reserves nothing, so the later save may use another.
std::string ProgramState::_PlaceOfStateName() const {
    std::string name = _GivenStateName();
    return name.empty() ? generateTimestampStr() + ".state" : name;
}

// Writes the report, alignment, export and state, and is true only if all of them succeeded. A
// solver without an agent therefore gives false even when the state itself was written.
bool ProgramState::SaveData() {
    _SavingMark saving;
    // A process that writes no files must still call SaveState, because the save gathers the
    // islands of every process.
    if (!_WritesFiles()) return SaveState("") || options.noSave;
    std::string stateName;
    if (!_ChooseStateName(stateName)) return false;
    const std::string reportName = stateName + SaveName::kReportSuffix;
    bool reportWritten = false, alignmentWritten = false, exportWritten = false;
    if (_solver && !_solver->IsEmpty()) {
        const tolvar::ReportedAlignment result = _results.Report(*_solver->getBestAgent(), _iterations);
        reportWritten = RunResults::WriteReport(reportName, result);
        // Alignment and export are tried only once the report is written, but a failed alignment
        // does not hold back the export.
        alignmentWritten = reportWritten && _results.WriteAlignment(stateName + SaveName::kAlignmentSuffix, result);
        exportWritten = reportWritten && _results.WriteExport(result);
    } else {
        printf("ProgramState: No agent to report, results not written to '%s'\n", reportName.c_str());
    }
    // The empty report that reserved a name of our own must not stay behind.
    if (!reportWritten && _GivenStateName().empty()) unlink(reportName.c_str());
    // SaveState stands first so that it is called with noSave too; noSave only keeps its false
    // result from counting as a failure.
    bool stateWritten = SaveState(stateName) || options.noSave;
    return reportWritten && alignmentWritten && exportWritten && stateWritten;
}

std::string ProgramState::MeasuresSummary() const {
    return _results.MeasuresSummary(_solver && !_solver->IsEmpty() ? _solver->getBestAgent() : nullptr);
}

bool ProgramState::Shutdown() {
    ReportInterrupt();
    puts("ProgramState: Shutdown...");
    // Closed before the save, so the log's buffered lines are written out even if the save is then
    // cut off.
    _logger.close();
    bool saved = SaveData();
    puts("ProgramState: Shutdown complete.");
    return saved;
}

// Checks the form only and keeps the setting for Prepare, which is where an unknown key comes to
// light.
bool ProgramState::HandleCommandlineCmd(const char* text) {
    if (!text || !*text) {
        puts("Error: Option \"config\": the parameter is empty");
        return false;
    }
    // A blank separates key and value in the stored line, so neither may contain one.
    if (strchr(text, ' ')) {
        printf("Error: Option \"config\": \"%s\" contains a blank\n", text);
        return false;
    }
    const char* equals = strchr(text, '=');
    if (!equals) {
        printf("Error: Option \"config\": \"%s\" is not of the form key=value\n", text);
        return false;
    }
    // Splits at the first equals sign: "key=a=b" is kept as "key a=b".
    _cmdlineSettings.push_back(std::string(text, equals) + " " + (equals + 1));
    return true;
}

void ProgramState::HookSignals() {
    signal(SIGINT, _OnSignal);
    signal(SIGTERM, _OnSignal);
}

// Printing is left to the main thread: a write from here would land in the
// middle of a buffered line.
void ProgramState::_OnSignal(int sig) {
    if (sig != SIGINT && sig != SIGTERM) return;
    // The first signal, or any signal during a save, only sets the flag, so a save under way is
    // not cut off. A further signal at another time goes on to the forced exit.
    if (!_mustQuit || _isSaving) {
        // Done once, at the first signal: output goes to /dev/null from then on, so later prints
        // do not reach a console that is ending. open, dup2 and close may all be called in a
        // signal handler.
        if (!_mustQuit && _consoleEndsOnStop) {
            int sink = open("/dev/null", O_WRONLY);
            if (sink >= 0) {
                dup2(sink, STDOUT_FILENO);
                close(sink);
            }
        }
        _mustQuit = 1;
        return;
    }
    writeSignalSafe(STDOUT_FILENO, _savedAfterStop ? "Exit forced, bye!\n" : "Exit forced, state not saved, bye!\n");
    // Our own handler would take the SIGTERM for another interrupt, and
    // inside it the signal is blocked.
    signal(SIGTERM, SIG_DFL);
    sigset_t terminate;
    sigemptyset(&terminate);
    sigaddset(&terminate, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &terminate, nullptr);
    // With the default action restored and the signal unblocked this ends the process, and the
    // parent sees that SIGTERM ended it. _exit is there in case raise returns, and it runs no exit
    // handlers.
    raise(SIGTERM);
    _exit(2);
}

void ProgramState::ReportInterrupt() {
    // The handler prints no notice for the first signal, so it is given here from the normal flow,
    // once for each ProgramState.
    if (!_mustQuit || _interruptReported) return;
    _interruptReported = true;
    puts("Caught exit signal... going to save state.");
}
