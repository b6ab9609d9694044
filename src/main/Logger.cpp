/*
 * Writes the statistics log as tab-separated lines through a buffered file. The caller has to ask
 * due before each call of log, because log itself does not check that a file is open. A failed
 * write gives a warning and lets the run go on.
 */
#include "main/Logger.h"

#include "base/StringUtils.h"

// Every iteration up to this one is logged whatever the interval.
static const uint32_t kAlwaysLoggedIterations = 200;
// Flush after this many lines instead of after every one.
static const uint32_t kLinesPerFlush = 20;

Logger::~Logger() { close(); }

bool Logger::open(const char* path, bool append, const tolvar::LogColumns& columns) {
    close();
    _columns = columns;
    // due takes the remainder by the interval, so zero must not get through.
    if (_columns.interval == 0) _columns.interval = 1;
    _file = fopen(path, append ? "a" : "w");
    if (!_file) return false;
    setvbuf(_file, nullptr, _IOFBF, 4096);
    fprintf(_file, "# Log opened: %s\n", generateTimestampStr().c_str());
    // The measures follow the specified columns; ECu is the EC of the
    // report's measures, EC the edge correctness.
    fputs("# Iteration\tGEDScore\tEC\tPairSumScore\tRawGED\tRawGEDPartial\tTimeSecs", _file);
    if (_columns.measures) fputs("\tECu\tICS\tS3\tLCCS", _file);
    if (_columns.nc) fputs("\tNC", _file);
    fputs(_columns.objective ? "\tObjective\n" : "\n", _file);
    return true;
}

bool Logger::due(uint32_t iteration) const {
    // With an interval of 150, iterations 0 to 200 are shown, then 300, 450 and so on.
    return _file && (iteration <= kAlwaysLoggedIterations || iteration % _columns.interval == 0);
}

void Logger::log(const tolvar::LoggedRound& round) {
    int written = fprintf(_file, "%u\t%f\t%f\t%f\t%u\t%u\t%u", round.iteration, round.gedScore,
                          round.edgeCorrectness, round.pairSumScore, round.rawGED, round.rawGEDPartial,
                          round.seconds);
    // `written` carries the last result along, so after the first failure the rest of the line is
    // skipped.
    if (written >= 0 && round.hasMeasures) {
        const MeasureValues& values = round.measures;
        written = fprintf(_file, "\t%f\t%f\t%f\t%f", values.ec, values.ics, values.s3, values.lccs);
        if (written >= 0 && values.hasNC) written = fprintf(_file, "\t%f", values.nc);
    }
    if (written >= 0 && _columns.objective) written = fprintf(_file, "\t%f", round.finalScore);
    if (written >= 0) written = fputs("\n", _file);
    if (++_linesSinceFlush > kLinesPerFlush) {
        _linesSinceFlush = 0;
        if (fflush(_file) != 0) {
            puts("WARNING: Failed to write to log file");
            // Leaves here so that one call does not warn twice.
            return;
        }
    }
    if (written < 0) puts("WARNING: Failed to write to log file");
}

void Logger::close() {
    if (!_file) return;
    // fclose writes out what is still buffered, so a full disk may show up only now.
    if (fclose(_file) != 0) puts("WARNING: Failed to write to log file");
    // Makes a second close, such as the destructor's, do nothing.
    _file = nullptr;
}
