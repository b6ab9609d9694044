// The cost of one harvest child split into its parts: copying the parent,
// the usual greedy operator, and scoring the result. Each benchmark does the
// steps before it too; bench/run.sh prints the differences. The networks come
// from TOLVAR_BENCH_VARIABLE and TOLVAR_BENCH_REFERENCE (SIF files, read
// undirected, without prematching), the signatures from TOLVAR_BENCH_VARIABLE_SIGS
// and TOLVAR_BENCH_REFERENCE_SIGS when set.
#include <benchmark/benchmark.h>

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
#include "shared/Agent.h"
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
        settings.basicHealth = 50.0f;
        settings.maxAgents = 500;
        settings.noWorkfiles = 1;
        settings.forceUndirectedEdges = 1;
        settings.matchSameNames = 0;
        const char* varSif = variable("TOLVAR_BENCH_VARIABLE");
        const char* refSif = variable("TOLVAR_BENCH_REFERENCE");
        if (!varSif || !refSif) {
            puts("Set TOLVAR_BENCH_VARIABLE and TOLVAR_BENCH_REFERENCE to two SIF files.");
            return;
        }
        proteins.SetGroupNames("V", "R");
        data.proteins = &proteins;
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

enum Steps { kCopy = 1, kCopyMutate = 2, kCopyMutateScore = 3 };

void runChild(benchmark::State& state, Steps steps) {
    Population& p = population();
    if (!p.ok) {
        state.SkipWithError("networks not loaded");
        return;
    }
    MTRand rng(7);
    size_t next = 0;
    for (auto _ : state) {
        const Agent& parent = *p.parents[next++ % p.parents.size()];
        p.child->copyFrom(parent);
        if (steps >= kCopyMutate)
            Mutators::permuteWorst(*p.child, rng, 10);
        // As in the colony: the swaps kept the tally, scoring reads what they left.
        if (steps >= kCopyMutateScore)
            benchmark::DoNotOptimize(p.child->getFinalScore());
    }
}

void BM_ChildCopy(benchmark::State& state) { runChild(state, kCopy); }
void BM_ChildCopyMutate(benchmark::State& state) { runChild(state, kCopyMutate); }
void BM_ChildCopyMutateScore(benchmark::State& state) { runChild(state, kCopyMutateScore); }
BENCHMARK(BM_ChildCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChildCopyMutate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChildCopyMutateScore)->Unit(benchmark::kMicrosecond);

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
        agent._pairSumDirty = true;
        benchmark::DoNotOptimize(agent.getPairSumScore());
    }
}
BENCHMARK(BM_StatusPairSum)->Unit(benchmark::kMicrosecond);

}  // namespace
