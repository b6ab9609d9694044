#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include "base/ProgressTicker.h"
#include "base/RawGED.h"
#include "base/SignalSafeOutput.h"
#include "islands/IslandRing.h"
#include "islands/ProcessLink.h"
#include "main/CmdHelp.h"
#include "main/CmdlineParser.h"
#include "main/ProgramState.h"
#include "main/SearchChoice.h"
#include "main/Version.h"
#include "optimiser/AgentMgr.h"
#include "optimiser/AnnealSolver.h"
#include "optimiser/BeeColony.h"
#include "agent/Agent.h"
#include "agent/PairSumReuse.h"
#include "threads/ThreadPool.h"
#include "base/StepTimes.h"
#ifdef TOLVAR_WITH_MPI
#include "mpi/MpiLink.h"
#endif

// Arithmetic faults end the run at once without saving.
void onSignal(int sig) {
    char text[32] = "Caught signal ";
    size_t length = strlen(text);
    length += formatUnsignedSignalSafe(unsigned(sig), text + length);
    text[length++] = '\n';
    text[length] = '\0';
    writeSignalSafe(STDERR_FILENO, text);
    _exit(sig);
}

static void printAgentStatus(const Agent& agent, PairSumReuse& pairSums) {
    double gedScore = agent.getGEDScore();
    double edgeCorrectness = agent.getEdgeCorrectness();  // brings _gedInfo up to date
    double pairSumScore = pairSums.meanPairScore(agent);
    printf("GED: %f, EC: %f, PS: %f, raw GED: [%u, %u], life: %u, health: %.1f\n", gedScore, edgeCorrectness,
           pairSumScore, RawGED(agent.gedInfo()), RawGEDPartial(agent.gedInfo()), agent.getLife(), double(agent.getHealth()));
}

// With profiling on, the memory the population's mappings and caches take.
static void reportAgentMemory(const AgentMgr& agents) {
    if (!StepTimes::enabled()) return;
    uint64_t bytes = 0;
    for (const Agent* agent : agents.agents())
        bytes += agent->memoryBytes();
    StepTimes::table("agents of the pool", bytes);
}

// --quiet's line in place of the rounds' lines.
static void printProgress(const ProgramState& state, const Agent& best) {
    MeasureValues values = state.MeasureAgent(best);
    const std::string objective = values.hasObjective ? " (objective " + values.objectiveName + ")" : "";
    printf("Round %u: best score %g%s, EC %g, S3 %g, %u s\n", state._iterations, best.getFinalScore(),
           objective.c_str(), values.ec, values.s3, state.GetRunningTime());
    fflush(stdout);
}

static unsigned smallerNetworkProteins(const ProteinHolder& proteins) {
    return unsigned(std::min(proteins.nodesById[0].size(), proteins.nodesById[1].size()));
}

// Runs rounds until the best agent is perfect, a limit is reached, the colony
// cannot go on, or an interrupt asked for a stop.
static void optimise(ProgramState& state, AlgoBase& solver, const AgentMgr& agents) {
    const uint32_t kQuietInterval = 10;
    ProgressTicker ticker(kQuietInterval);
    PairSumReuse pairSums;
    bool done = false;
    uint32_t rounds = 0;
    while (true) {
        if (agents.agents().empty()) {
            puts("Error: The agent pool is empty, nothing to optimise.");
            return;
        }
        if (agents.agents()[0]->reachesBest() || done) return;
        if (!solver.Update()) return;
        state.NextIteration();
        if (++rounds == 1) StepTimes::moment("first round done");
        if (state.options.quiet) {
            if (ticker.due(state.GetRunningTime())) printProgress(state, *agents.agents()[0]);
        } else {
            printf("Done round #%u\n", state._iterations);
            size_t shown = std::min<size_t>(agents.agents().size(), 5);
            for (size_t i = 0; i < shown; ++i) printAgentStatus(*agents.agents()[i], pairSums);
        }
        done = state.IsDone();
        // A shared run's IsDone answered for an interrupt in any process.
        if (ProgramState::_mustQuit && !state.SharesRun()) return;
    }
}

// Declared after the objects jobs use: when refused memory unwinds the run,
// the jobs still running end before those objects are destroyed.
class JobsEndBeforeUnwinding {
public:
    explicit JobsEndBeforeUnwinding(ThreadPool& pool) : _pool(pool) {}
    ~JobsEndBeforeUnwinding() {
        if (std::uncaught_exceptions() > 0) _pool.abandonJobs();
    }

private:
    ThreadPool& _pool;
};

// The exit status of a run whose time limit passed before its search ran a round.
static const int kOutOfTimeBeforeSearch = 3;

// `summary` receives what ends the console output, after the pool has stopped,
// and `hint` what follows it on standard error. `link` is null unless mpirun
// started this process with others.
static int run(ThreadPool& pool, int argc, char** argv, ProcessLink* link, std::string& summary,
               std::string& hint) {
    ProgramState state(&pool);
    state.settings.ApplyRunDefaults();
    // Known before the command line: only the leading process locks the state's name.
    if (link) state.ShareRun(link);

    CmdlineParser parser(argc, argv);
    JobsEndBeforeUnwinding readingJobs(pool);
    bool applied;
    {
        StepTimes::Step step("read inputs");
        applied = parser.Apply(state);
    }
    if (!applied) {
        puts("Run the program with no parameters for a quick help.\n");
        return 2;
    }

    chooseSearch(state.options, state.settings.objective);

    BeeColony colony(state.data, state.options, &pool);
    AnnealSolver annealer(state.data, state.options, &pool);
    IslandRing islands(state.data, state.options, &pool);
    if (link) {
        // Without islands every process would run the whole search alone.
        if (!state.options.islands) {
            puts("Error: A run on several processes needs --islands");
            return 2;
        }
        if (state.options.islands < link->processes())
            printf("WARNING: %u islands on %u processes: the processes from %u on have no island and stay idle\n",
                   state.options.islands, link->processes(), state.options.islands);
        islands.SetLink(link);
    }
    const bool annealing = state.options.algorithm == ALGO_ANNEAL;
    AlgoBase& solver = state.options.islands ? static_cast<AlgoBase&>(islands)
                       : annealing            ? static_cast<AlgoBase&>(annealer)
                                              : colony;
    AgentMgr agents(state.data);
    JobsEndBeforeUnwinding searchJobs(pool);
    solver.Link(agents);
    int exitCode = 0;
    if (!state.Init(solver)) {
        puts("Something isn't right, exiting. Re-check your settings.");
        exitCode = 1;
    } else if (state.RanOutOfTime()) {
        // Any file written now would pass for a search's result.
        state.ReportOutOfTime();
        exitCode = kOutOfTimeBeforeSearch;
    } else if (!state.options.scoreFile.empty()) {
        if (!state.ScoreAlignment()) exitCode = 1;
    } else {
        reportAgentMemory(agents);
        puts(state.options.islands ? "starting islands:"
             : annealing            ? "starting simulated annealing:"
                                    : "starting bee colony optimization:");
        if (!state.StopAsked()) optimise(state, solver, agents);
        StepTimes::moment("rounds ended");
        StepTimes::peakMemory("end of run");
        if (!state.Shutdown()) exitCode = 1;
        summary = state.MeasuresSummary();
        if (!state.options.islands && !annealing && !agents.agents().empty())
            hint = loneColonyHint(state.options, state.settings.objective, smallerNetworkProteins(state.proteins),
                                  agents.agents()[0]->getEdgeCorrectness());
    }
    solver.Unlink();
    return exitCode;
}

int main(int argc, char** argv) {
    // Line by line into a file or pipe too: a forced exit ends the process
    // from a signal handler, which cannot flush, and would lose the buffer.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2) {
        puts("KORVANT v0.1 -- Builtin help:");
        CmdHelp::Print();
        CmdHelp::PrintExample();
        return 0;
    }
    // Answered before the command line is applied, like a call without arguments.
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (word[0] != '-') continue;
        while (*word == '-') ++word;
        if (strcmp(word, "help") == 0) {
            puts("KORVANT v0.1 -- Builtin help:");
            CmdHelp::Print();
            CmdHelp::PrintExample();
            CmdHelp::PrintOptionsBeyond();
            return 0;
        }
        if (strcmp(word, "version") == 0) {
            printf("tolvar %s\n", tolvarVersion());
            return 0;
        }
    }
    signal(SIGFPE, onSignal);
    ProcessLink* link = nullptr;
#ifdef TOLVAR_WITH_MPI
    bool mpiFailed = false;
    std::unique_ptr<MpiLink> mpi = MpiLink::join(argc, argv, mpiFailed);
    if (mpiFailed) return 1;
    link = mpi.get();
    // One console for the run: the leading process's.
    if (link && !link->leads() && !freopen("/dev/null", "w", stdout)) return 1;
#endif
    std::string summary, hint;
    int exitCode = 1;
    {
        ThreadPool pool;
        // Our code throws nothing, but the standard library refuses memory by
        // an exception, on a worker too, whose pool throws it again here.
        // Jobs the main thread added before it threw point into the objects
        // the unwinding destroyed: they must not run when the pool quits.
        try {
            exitCode = run(pool, argc, argv, link, summary, hint);
        } catch (const std::bad_alloc&) {
            pool.abandonJobs();
            puts("Error: Out of memory, nothing saved");
        } catch (const std::exception& failure) {
            pool.abandonJobs();
            printf("Error: %s, nothing saved\n", failure.what());
        }
    }
    fputs(summary.c_str(), stdout);
    fflush(stdout);
    fputs(hint.c_str(), stderr);
    return exitCode;
}
