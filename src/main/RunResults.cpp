/*
 * Turns agents into the figures and files a run puts out. ReadAlignmentFiles takes in the true
 * pairs, the alignment to score and the starting alignment, and MeasurePreparedNetworks must run
 * before MeasureAgent, on which the report, the log rounds and the summary all draw. Report
 * gathers one snapshot, which the writers of the report, the alignment file and the export then
 * share. OutputFiles derives the file names from the state name and the options, and
 * CheckOutputPlaces tests those places without writing the contents.
 */
#include "main/RunResults.h"

#include <cstdio>
#include <functional>
#include <ostream>

#include "alignment/AgentPairing.h"
#include "base/AtomicFile.h"
#include "base/RawGED.h"
#include "export/NetworkExport.h"
#include "input/ProteinHolder.h"
#include "main/ResultPrinter.h"
#include "main/SaveName.h"
#include "optimiser/IProblemSolver.h"
#include "precalc/DataHolder.h"
#include "settings/RunOptions.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"

RunResults::RunResults(const UserSettings& settings, const tolvar::RunOptions& options, const ProteinHolder& proteins,
                       const DataHolder& data)
    : _settings(settings), _options(options), _proteins(proteins), _data(data) {}

void RunResults::MeasurePreparedNetworks() { _measures.reset(new AlignmentMeasures(_proteins)); }

// REQUIRES: MeasurePreparedNetworks has run, as _measures is used here without a test. The true
// pairs are handed over only once a truth file has been read.
MeasureValues RunResults::MeasureAgent(const Agent& agent) const {
    MeasureValues values = _measures->compute(AgentPairing::ofAgent(agent), _hasTruth ? &_truePairs : nullptr);
    if (_settings.objectiveShown()) {
        values.hasObjective = true;
        values.objectiveName = objectiveName(_settings.objective);
        values.objective = agent.getFinalScore();
        values.hasMeanSimilarity = agent.objective().knowsSimilarity();
        values.meanSimilarity = agent.objective().meanAlignedSimilarity(agent.mapping());
    }
    return values;
}

std::string RunResults::MeasuresSummary(const Agent* best) const {
    if (!_measures || !best) return "";
    // G1 is the group the measures treat as the smaller one, which need not be group 0, so its
    // name is looked up by that index.
    return "Measures of the best alignment (G1 = " + _proteins.groupNames[_measures->smallerGroup()] + "):\n" +
           measureLines(MeasureAgent(*best), "");
}

tolvar::ReportedAlignment RunResults::Report(const Agent& agent, uint32_t iterations) const {
    // The result refers to the agent rather than copying it, so the agent must outlive the result
    // and stay unchanged until the last output is written.
    tolvar::ReportedAlignment result(agent);
    result.iterations = iterations;
    for (unsigned g = 0; g < 2; ++g) {
        result.groupNames[g] = _proteins.groupNames[g];
        result.nodeCount[g] = uint32_t(_proteins.nodesById[g].size());
        result.edgeCount[g] = _data.edgeCount(g);
    }
    result.hasMeasures = HasMeasures();
    if (result.hasMeasures) result.measures = MeasureAgent(agent);
    result.seedGiven = _options.seedGiven;
    result.seed = _options.seed;
    return result;
}

tolvar::LogColumns RunResults::LogColumns() const {
    tolvar::LogColumns columns;
    columns.interval = _options.logIterations;
    // Round takes its hasMeasures from the same call, which keeps the logged values in step with
    // the columns announced here.
    columns.measures = HasMeasures();
    columns.nc = _hasTruth;
    columns.objective = _settings.objectiveShown();
    return columns;
}

tolvar::LoggedRound RunResults::Round(const Agent& best, uint32_t iteration, uint32_t seconds) const {
    tolvar::LoggedRound round;
    round.iteration = iteration;
    round.finalScore = best.getFinalScore();
    round.gedScore = best.getGEDScore();
    round.edgeCorrectness = best.getEdgeCorrectness();  // brings the tally up to date
    round.pairSumScore = best.getPairSumScore();
    // Both raw figures read the tally, so they must stay below the getEdgeCorrectness call.
    round.rawGED = RawGED(best.gedInfo());
    round.rawGEDPartial = RawGEDPartial(best.gedInfo());
    round.seconds = seconds;
    round.hasMeasures = HasMeasures();
    if (round.hasMeasures) round.measures = MeasureAgent(best);
    return round;
}

bool RunResults::_ReadAlignmentFile(const std::string& path, bool ownAlignment,
                                    std::vector<ListedPair>& pairs) const {
    // The prematching is checked only after a successful read, and only for an alignment the run
    // will use as its own. A truth file skips the check, so its pairs may differ from the
    // prematching.
    if (AlignmentFile::read(path, _proteins, pairs) &&
        (!ownAlignment || AlignmentFile::checkPrematching(path, _proteins, pairs))) {
        printf("ProgramState: Read %u pairs from '%s'\n", unsigned(pairs.size()), path.c_str());
        return true;
    }
    fprintf(stderr, "Error: alignment file '%s' refused\n", path.c_str());
    return false;
}

// Stops at the first refused file, and what was read before it stays in place. The one list serves
// all three files, so it is cleared before each further read to keep the pairs of one file out of
// the next.
bool RunResults::ReadAlignmentFiles(IProblemSolver& solver) {
    std::vector<ListedPair> pairs;
    if (!_options.truthFile.empty()) {
        if (!_ReadAlignmentFile(_options.truthFile, false, pairs)) return false;
        _truePairs = AlignmentFile::idPairs(pairs);
        _hasTruth = true;
    }
    if (!_options.scoreFile.empty()) {
        pairs.clear();
        if (!_ReadAlignmentFile(_options.scoreFile, true, pairs)) return false;
        _scoreMapping = AgentPairing::mappingOf(_data, pairs, false);
    }
    // A start file is ignored when an alignment is to be scored.
    if (!_options.startFile.empty() && _options.scoreFile.empty()) {
        pairs.clear();
        if (!_ReadAlignmentFile(_options.startFile, true, pairs)) return false;
        // Joins the population the way a resumed agent does.
        std::string ids;
        // Builds the text of an AGENT line, each id followed by a blank: ids 3, 0 and 7 become "3
        // 0 7 ".
        for (uint32_t id : AgentPairing::mappingOf(_data, pairs, true).ids) ids += std::to_string(id) + " ";
        solver.unserialize("AGENT", ids);
    }
    return true;
}

// REQUIRES: ReadAlignmentFiles has filled _scoreMapping from the score file, and the measures are
// prepared. The agent lives only for this call, and so does the result that refers to it.
bool RunResults::ScoreAlignment(uint32_t iterations, const std::string& reportPath) const {
    Agent agent(_data, _scoreMapping);
    const tolvar::ReportedAlignment result = Report(agent, iterations);
    printf("Scores of the alignment in '%s':\n", _options.scoreFile.c_str());
    printf("Final score:            %g\n", agent.getFinalScore());
    printf("GED score:              %g\n", agent.getGEDScore());
    printf("Edge correctness:       %g\n", agent.getEdgeCorrectness());
    printf("Avg. pair score:        %g\n", agent.getPairSumScore());
    printf("Measures (G1 = %s):\n", _proteins.groupNames[_measures->smallerGroup()].c_str());
    fputs(measureLines(result.measures, "").c_str(), stdout);
    // An empty report path returns true at once. Otherwise the export is tried only after the
    // report has been written.
    return reportPath.empty() || (WriteReport(reportPath, result) && WriteExport(result));
}

// For a normal run with a state name this lists the report, the alignment file and, unless noSave
// is set, the state file, whose name carries no suffix. With a score file only the report remains
// of these. An empty name leaves just the export's files.
std::vector<NamedFile> RunResults::OutputFiles(const std::string& stateName, const std::string& stateOption) const {
    // --score writes its report and export only.
    const bool runs = _options.scoreFile.empty();
    std::vector<NamedFile> files;
    if (!stateName.empty()) {
        files.push_back({stateName + SaveName::kReportSuffix, stateOption, "results report"});
        if (runs) files.push_back({stateName + SaveName::kAlignmentSuffix, stateOption, "alignment file"});
        // The last value sets runState, which lets filesKeptApart accept a run that resumes from
        // the file it writes back.
        if (runs && !_options.noSave) files.push_back({stateName, stateOption, "state file", true});
    }
    if (!_options.exportFile.empty()) {
        files.push_back({_options.exportFile, "export", "export"});
        // A SIF export comes with a second file, which must be listed too or its place would go
        // unchecked.
        if (NetworkExport::formatOf(_options.exportFile) == NetworkExport::Format::kSif)
            files.push_back({NetworkExport::nodeTablePath(_options.exportFile), "export", "export's node table"});
    }
    return files;
}

bool RunResults::CheckOutputPlaces(const std::string& stateName) const {
    // The option is left empty because the message below names only the kind of file and its path.
    for (const NamedFile& file : OutputFiles(stateName, "")) {
        std::string reason;
        if (!AtomicFile::CanReplace(file.path, reason)) {
            printf("Error: The %s '%s' cannot be written: %s\n", file.what.c_str(), file.path.c_str(), reason.c_str());
            return false;
        }
    }
    return true;
}

namespace {

// Replaces the file with what `write` puts out; false, after the system's
// reason, when it cannot be written.
bool replaceFile(const std::string& path, const char* what, const std::function<void(std::ostream&)>& write) {
    AtomicFile file;
    if (file.open(path)) {
        printf("Writing %s to '%s' ...\n", what, path.c_str());
        write(file.stream());
        // Success needs the commit as well as the open. A failure of either ends at the messages
        // below, where the cause comes from the file object.
        if (file.commit()) return true;
    }
    printf("Failed to open '%s' for writing!\n", path.c_str());
    printf("ProgramState: cause: %s\n", file.error());
    return false;
}

}  // namespace

bool RunResults::WriteReport(const std::string& path, const tolvar::ReportedAlignment& result) {
    return replaceFile(path, "results", [&](std::ostream& out) { ResultPrinter::AsList(result, out); });
}

bool RunResults::WriteAlignment(const std::string& path, const tolvar::ReportedAlignment& result) const {
    return replaceFile(path, "alignment", [&](std::ostream& out) {
        AlignmentFile::write(out, _proteins, AgentPairing::ofAgent(result.agent));
    });
}

bool RunResults::WriteExport(const tolvar::ReportedAlignment& result) const {
    // Having no export to write counts as success, so callers can chain this result with those of
    // the other writers.
    if (_options.exportFile.empty()) return true;
    return NetworkExport::write(_options.exportFile, _data, AgentPairing::ofAgent(result.agent),
                                namedMeasures(result.measures));
}
