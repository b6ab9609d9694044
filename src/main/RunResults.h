#pragma once
// What a run hands its user beside the state file: the results report, the
// two-column alignment file and the standard measures, with the alignment
// files they are judged against or start from (--truth, --score, --start).
#include <memory>
#include <string>
#include <vector>

#include "input/AlignmentFile.h"
#include "main/LoggedRound.h"
#include "main/ReportedAlignment.h"
#include "main/RunFiles.h"
#include "measures/AlignmentMeasures.h"
#include "precalc/NodeMapping.h"

class Agent;
class DataHolder;
class IProblemSolver;
class ProteinHolder;
class UserSettings;
namespace tolvar {
struct RunOptions;
}

class RunResults {
public:
    RunResults(const UserSettings& settings, const tolvar::RunOptions& options, const ProteinHolder& proteins,
               const DataHolder& data);
    RunResults(const RunResults&) = delete;
    RunResults& operator=(const RunResults&) = delete;

    // Builds the measures of the networks just prepared.
    void MeasurePreparedNetworks();
    bool HasMeasures() const { return _measures != nullptr; }
    // The standard measures of the agent's alignment, NC included when true
    // pairs are known. REQUIRES: HasMeasures().
    MeasureValues MeasureAgent(const Agent& agent) const;
    // The measures of `best` as they end a run's console output; empty
    // without a best agent or before preparation.
    std::string MeasuresSummary(const Agent* best) const;
    // The agent with the figures a save writes, at `iterations`.
    tolvar::ReportedAlignment Report(const Agent& agent, uint32_t iterations) const;
    // The log's columns for this run, and the best agent's line of a round.
    tolvar::LogColumns LogColumns() const;
    tolvar::LoggedRound Round(const Agent& best, uint32_t iteration, uint32_t seconds) const;

    // Reads the files of --truth, --score and --start; the --start alignment
    // joins the solver's population as a resumed agent does. False, after
    // the file's messages, when one is refused.
    bool ReadAlignmentFiles(IProblemSolver& solver);
    // --score: prints the scores and measures of the alignment read, and
    // writes its report (at `iterations`) and export when `reportPath` is not
    // empty. False, after a message, when either cannot be written.
    bool ScoreAlignment(uint32_t iterations, const std::string& reportPath) const;

    // The files a save writes in this run's mode: with a state name, the
    // results report, and for a run that is no --score the alignment file
    // and (unless noSave) the state file, named by `stateOption`; the
    // --export files.
    std::vector<NamedFile> OutputFiles(const std::string& stateName, const std::string& stateOption) const;
    // Before any work: false, after printing the system's reason, when one
    // of the OutputFiles could not be created.
    bool CheckOutputPlaces(const std::string& stateName) const;
    // Each replaces its file with the result's; false, after a message, when
    // it cannot be written. The results report:
    static bool WriteReport(const std::string& path, const tolvar::ReportedAlignment& result);
    // The two-column alignment file:
    bool WriteAlignment(const std::string& path, const tolvar::ReportedAlignment& result) const;
    // The --export files, if any, with the aligned network:
    bool WriteExport(const tolvar::ReportedAlignment& result) const;

private:
    // With `ownAlignment` pairs contradicting prematching are refused too.
    bool _ReadAlignmentFile(const std::string& path, bool ownAlignment, std::vector<ListedPair>& pairs) const;

    const UserSettings& _settings;
    const tolvar::RunOptions& _options;
    const ProteinHolder& _proteins;
    const DataHolder& _data;
    std::unique_ptr<AlignmentMeasures> _measures;  // built at the end of preparation
    IdPairs _truePairs;
    bool _hasTruth = false;
    NodeMapping _scoreMapping;  // the --score alignment
};
