#pragma once
// The central object of a run: owns the networks, the precalculated tables and
// the settings, counts iterations and time, saves and resumes state.
#include <cstdint>
#include <list>
#include <string>

#include "input/ProteinHolder.h"
#include "main/Logger.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"

class IProblemSolver;
class ThreadPool;

class ProgramState {
public:
    explicit ProgramState(ThreadPool* pool);
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    static ProgramState* GetInstance() { return _instance; }

    // Lifecycle, driven by main().
    bool Init(IProblemSolver& solver);
    bool IsDone();
    void NextIteration();
    // Returns false when the report or the state file that was due could not
    // be written (main turns that into a non-zero exit).
    bool Shutdown();

    bool Prepare();
    // Writes the results report and the state file; false if either failed.
    bool SaveData();
    unsigned GetRunningTime() const;
    bool HandleCommandlineCmd(const char* text);

    static void HookSignals();
    static void _OnSignal(int sig);

    // State file.
    bool Load(const std::string& file);
    bool SaveState(const std::string& file);
    void AddCmd(const std::string& cmd, const std::string& arg, bool head);
    void _AddToManualList(const std::string& line);
    bool _ExecOneLine(const std::string& line);
    bool _ExecCommand(const std::string& cmd, const std::string& arg);

    // Input operations: each records its line for the state file on success.
    bool ReadNetwork(const std::string& file);
    bool ReadNetworkSIF(const std::string& file, unsigned group);
    bool ReadGraphletSigs(const std::string& file, unsigned group);
    bool ReadBLASTMatrix(const std::string& file);
    bool ReadSeqSimData(const std::string& file, unsigned group);
    void SetGroupNames(const std::string& name0, const std::string& name1);

    // Written on the main thread only; the SIGINT handler reads them.
    static volatile bool _isSaving;
    static volatile bool _mustQuit;

    ProteinHolder proteins;
    DataHolder data;
    UserSettings settings;

    // Read by Logger and ResultPrinter.
    uint32_t _iterations = 0;
    uint32_t _runtimeSecs = 0;
    IProblemSolver* _solver = nullptr;

private:
    static bool _Cmd_GRPN(const std::string& arg);
    static bool _Cmd_GRSIGS(const std::string& arg);
    static bool _Cmd_NTW(const std::string& arg);
    static bool _Cmd_NTWSIF(const std::string& arg);
    static bool _Cmd_BLASTMTX(const std::string& arg);
    static bool _Cmd_PREPARE(const std::string& arg);
    static bool _Cmd_V(const std::string& arg);
    static bool _Cmd_ITERATIONS(const std::string& arg);
    static bool _Cmd_RUNTIMESECS(const std::string& arg);
    static bool _Cmd_SEQSIM(const std::string& arg);

    static ProgramState* _instance;

    int64_t _startTime = 0;
    uint64_t _roundsWithoutImprovement = 0;
    double _bestScoreSeen = 9999999.0;
    uint32_t _iterationsAtStart = 0;
    uint32_t _lastAutosave = 0;
    std::list<std::string> _tailCmds;
    std::list<std::string> _headCmds;
    std::list<std::string> _manualCmds;
    std::list<std::string> _cmdlineSettings;
    Logger _logger;
    ThreadPool* _pool;
};
