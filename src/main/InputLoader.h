#pragma once
// The input files of a run, read for the command line and for a replayed
// state file alike: each successful read is recorded in the journal, so
// that a resumed run reads the same files again.
#include <cstdint>
#include <string>
#include <vector>

#include "main/RunFiles.h"

struct NetReadOptions;
class ProteinHolder;
class StartSteps;
class StateJournal;
class ThreadPool;
class UserSettings;
namespace tolvar {
struct RunOptions;
}

class InputLoader {
public:
    // All four must outlive the loader; `pool` may be null.
    InputLoader(UserSettings& settings, const tolvar::RunOptions& options, ProteinHolder& proteins,
                StateJournal& journal, ThreadPool* pool);
    InputLoader(const InputLoader&) = delete;
    InputLoader& operator=(const InputLoader&) = delete;

    bool ReadNetwork(const std::string& file);
    bool ReadNetworkSIF(const std::string& file, unsigned group);
    bool ReadNetworkEdgeList(const std::string& file, unsigned group);
    bool ReadNetworkLEDA(const std::string& file, unsigned group);
    // Recorded with the options it was read with, which a replay reads again.
    bool ReadDatabaseNetwork(const std::string& file, unsigned group, const NetReadOptions& options);
    bool ReadGraphletSigs(const std::string& file, unsigned group);
    bool ReadBLASTMatrix(const std::string& file);
    // Names the file only: it is read during precalculation.
    bool ReadSeqSimData(const std::string& file, unsigned group);
    // A state file's SEQSIM argument after the group: the reading options
    // it records (the defaults where it records none), then the file.
    bool ReadSeqSimLine(const std::string& line, unsigned group);
    void SetGroupNames(const std::string& name0, const std::string& name1);

    // The files the input lines of a state file read, named for the clash
    // check before the state is replayed; empty when it cannot be opened.
    static std::vector<NamedFile> FilesOfState(const std::string& stateFile);

    // Asks for the group's graphlet signatures to be counted from its links
    // before preparation.
    void CountGraphletSigs(unsigned group) { _countGraphlets[group] = true; }
    bool CountsGraphletSigs(unsigned group) const { return _countGraphlets[group]; }
    // The first signature file read for the group; empty when none was.
    std::string SignatureFileOf(unsigned group) const;
    // Counts the signatures asked for on the pool into their files, or finds
    // the files of an earlier run, and reads them as --grsig does. False,
    // after a message, when a file cannot be written or read.
    bool LoadCountedGraphletSigs(StartSteps& steps);
    // The readers fix the edge directions with forceUndirectedEdges as it
    // stands; a later --config value is put back so the state file tells how
    // the networks were really read.
    void KeepEdgeDirectionsRead();

private:
    // The state-file commands that replay the reads.
    void _AddStateCommands();
    // Records a network read and the edge directions it was read with.
    bool _NetworkRead(bool read, const std::string& line);
    bool _LoadCountedGraphletSigs(unsigned group, StartSteps& steps);

    UserSettings& _settings;
    const tolvar::RunOptions& _options;
    ProteinHolder& _proteins;
    StateJournal& _journal;
    ThreadPool* _pool;
    bool _networkRead = false;
    uint32_t _undirectedWhenRead = 0;
    bool _countGraphlets[2] = {false, false};
};
