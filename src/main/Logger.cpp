#include "main/Logger.h"

#include "base/RawGED.h"
#include "base/StringUtils.h"
#include "main/ProgramState.h"
#include "optimiser/IProblemSolver.h"
#include "shared/Agent.h"

// Every iteration up to this one is logged whatever the interval.
static const uint32_t kAlwaysLoggedIterations = 200;
// Flush after this many lines instead of after every one.
static const uint32_t kLinesPerFlush = 20;

Logger::Logger(const ProgramState& state) : _state(state) {}

Logger::~Logger() { close(); }

bool Logger::open(const char* path, bool append) {
    close();
    _interval = _state.settings.logIterations ? _state.settings.logIterations : 1;
    if (!_state._solver) return false;
    _file = fopen(path, append ? "a" : "w");
    if (!_file) return false;
    setvbuf(_file, nullptr, _IOFBF, 4096);
    fprintf(_file, "# Log opened: %s\n", generateTimestampStr().c_str());
    // The measures follow the specified columns; ECu is the EC of the
    // report's measures, EC the edge correctness.
    fputs("# Iteration\tGEDScore\tEC\tPairSumScore\tRawGED\tRawGEDPartial\tTimeSecs", _file);
    if (_state.HasMeasures()) fputs("\tECu\tICS\tS3\tLCCS", _file);
    if (_state.KnowsTruePairs()) fputs("\tNC", _file);
    fputs(_state.settings.objectiveShown() ? "\tObjective\n" : "\n", _file);
    return true;
}

void Logger::log() {
    if (!_file || _state._solver->IsEmpty()) return;
    uint32_t iteration = _state._iterations;
    if (iteration > kAlwaysLoggedIterations && iteration % _interval != 0) return;

    const Agent* best = _state._solver->getBestAgent();
    best->getFinalScore();
    double gedScore = best->getGEDScore();
    double edgeCorrectness = best->getEdgeCorrectness();  // brings _gedInfo up to date
    double pairSumScore = best->getPairSumScore();
    uint32_t seconds = _state._runtimeSecs + _state.GetRunningTime();
    int written = fprintf(_file, "%u\t%f\t%f\t%f\t%u\t%u\t%u", iteration, gedScore, edgeCorrectness, pairSumScore,
                          RawGED(best->gedInfo()), RawGEDPartial(best->gedInfo()), seconds);
    if (written >= 0 && _state.HasMeasures()) {
        MeasureValues values = _state.MeasureAgent(*best);
        written = fprintf(_file, "\t%f\t%f\t%f\t%f", values.ec, values.ics, values.s3, values.lccs);
        if (written >= 0 && values.hasNC) written = fprintf(_file, "\t%f", values.nc);
    }
    if (written >= 0 && _state.settings.objectiveShown()) written = fprintf(_file, "\t%f", best->getFinalScore());
    if (written >= 0) written = fputs("\n", _file);
    if (++_linesSinceFlush > kLinesPerFlush) {
        _linesSinceFlush = 0;
        if (fflush(_file) != 0) {
            puts("WARNING: Failed to write to log file");
            return;
        }
    }
    if (written < 0) puts("WARNING: Failed to write to log file");
}

void Logger::close() {
    if (!_file) return;
    if (fclose(_file) != 0) puts("WARNING: Failed to write to log file");
    _file = nullptr;
}
