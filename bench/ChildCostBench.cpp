// The cost of one harvest child split into its parts: copying the parent,
// the usual greedy operator, and scoring the result. One loop times each part
// of the same child, so the parts add up to the whole (differences of separate
// benchmarks were noise around small parts, and went negative). The networks come
// from TOLVAR_BENCH_VARIABLE and TOLVAR_BENCH_REFERENCE (SIF files, read
// undirected, without prematching), the signatures from TOLVAR_BENCH_VARIABLE_SIGS
// and TOLVAR_BENCH_REFERENCE_SIGS when set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "input/ProteinHolder.h"
#include "optimiser/AgentMgr.h"
#include "optimiser/Mutators.h"
#include "optimiser/ScoutInit.h"
#include "precalc/DataHolder.h"
#include "settings/UserSettings.h"
#include "agent/Agent.h"
#include "support/TestAccess.h"
#include "threads/MTRand.h"

namespace {

const char* variable(const char* name) {
    const char* value = getenv(name);
    return value && *value ? value : nullptr;
}

// The tables and a population of heuristic scouts, built once.
class Population {
public:
    Population() : proteins(settings), data(settings), agents(data) {
        settings.ApplyRunDefaults();
        settings.forceUndirectedEdges = 1;
        settings.matchSameNames = 0;
        const char* varSif = variable("TOLVAR_BENCH_VARIABLE");
        const char* refSif = variable("TOLVAR_BENCH_REFERENCE");
        if (!varSif || !refSif) {
            puts("Set TOLVAR_BENCH_VARIABLE and TOLVAR_BENCH_REFERENCE to two SIF files.");
            return;
        }
        proteins.SetGroupNames("V", "R");
        data.setProteins(&proteins);
        ok = proteins.ReadNetworkSIF(varSif, 0) && proteins.ReadNetworkSIF(refSif, 1);
        const char* varSigs = variable("TOLVAR_BENCH_VARIABLE_SIGS");
        const char* refSigs = variable("TOLVAR_BENCH_REFERENCE_SIGS");
        if (ok && varSigs && refSigs)
            ok = proteins.ReadGraphletSigs(varSigs, 0) && proteins.ReadGraphletSigs(refSigs, 1);
        ok = ok && settings.CheckAndApply() && proteins.Prepare() && data.Precalc();
        MTRand rng(1);
        for (int k = 0; ok && k < 16; ++k) {
            Agent* agent = agents.newAgent();
            ScoutInit::greedyPlacement(*agent, rng);
            agent->getFinalScore();
            parents.push_back(agent);
        }
        child = agents.newAgent();
    }
    ~Population() {
        for (Agent* agent : parents)
            agents.deleteAgent(agent);
        agents.deleteAgent(child);
    }

    UserSettings settings;
    ProteinHolder proteins;
    DataHolder data;
    AgentMgr agents;
    std::vector<Agent*> parents;
    Agent* child = nullptr;
    bool ok = false;
};

Population& population() {
    static Population built;
    return built;
}

using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration span) { return std::chrono::duration<double, std::micro>(span).count(); }

void BM_Child(benchmark::State& state) {
    Population& p = population();
    if (!p.ok) {
        state.SkipWithError("networks not loaded");
        return;
    }
    MTRand rng(7);
    size_t next = 0;
    Clock::duration copy{}, mutation{}, scoring{};
    for (auto _ : state) {
        const Agent& parent = *p.parents[next++ % p.parents.size()];
        const Clock::time_point start = Clock::now();
        p.child->copyFrom(parent);
        const Clock::time_point copied = Clock::now();
        Mutators::permuteWorst(*p.child, rng, 10);
        const Clock::time_point mutated = Clock::now();
        // As in the colony: the swaps kept the tally, scoring reads what they left.
        benchmark::DoNotOptimize(p.child->getFinalScore());
        const Clock::time_point scored = Clock::now();
        copy += copied - start;
        mutation += mutated - copied;
        scoring += scored - mutated;
    }
    const double children = double(state.iterations());
    state.counters["copy_us"] = microseconds(copy) / children;
    state.counters["mutation_us"] = microseconds(mutation) / children;
    state.counters["scoring_us"] = microseconds(scoring) / children;
}
BENCHMARK(BM_Child)->Unit(benchmark::kMicrosecond);

// The pair-score mean that the status line of each of the best agents shows.
void BM_StatusPairSum(benchmark::State& state) {
    Population& p = population();
    if (!p.ok) {
        state.SkipWithError("networks not loaded");
        return;
    }
    size_t next = 0;
    for (auto _ : state) {
        const Agent& agent = *p.parents[next++ % p.parents.size()];
        TestAccess::setPairSumStale(agent);
        benchmark::DoNotOptimize(agent.getPairSumScore());
    }
}
BENCHMARK(BM_StatusPairSum)->Unit(benchmark::kMicrosecond);

}  // namespace
