#pragma once
// Several searches of one run over the same tables, sharing the worker pool:
// islands in a ring, each a bee colony or an annealer. A round runs one round
// of every island, the annealers' rounds on the pool while the colonies run
// theirs. Every kMigrationRounds rounds each island sends copies of its
// kMigrants best agents to the next island, where they replace the worst ones
// they beat (an annealer goes on from a copy that beats its best): the
// colonies' best seed the annealers, whose results return to a colony.
//
// The pool linked to the ring holds a copy of every island's best agent, best
// first: what the run prints and reports. Each island draws from streams of a
// seed of its own, derived from the run's, so a seeded run that ends on the
// round count repeats with any number of workers.
//
// Linked to other processes, the ring is spread over them: island k runs on
// process k mod processes, agents migrating between processes as messages
// of their mapping's ids. Every process's pool holds every island's leader,
// rebuilt from its ids so that all processes see the same agents and take
// the same decisions; process 0 gathers every island's lines into the state.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "optimiser/AgentMgr.h"
#include "optimiser/AlgoBase.h"
#include "optimiser/AnnealSolver.h"
#include "optimiser/BeeColony.h"

class ProcessLink;

class IslandRing : public AlgoBase {
public:
    static constexpr uint32_t kMigrationRounds = 10;
    static constexpr uint32_t kMigrants = 2;
    // Names the islands' seeds apart from every job stream of the run.
    static constexpr uint32_t kIslandPhase = 32;

    IslandRing(const DataHolder& holder, const tolvar::RunOptions& options, ThreadPool* pool);
    ~IslandRing() override;

    // Spreads the ring over the link's processes; without a link every
    // island runs here. REQUIRES: before the state is loaded; `link` outlives
    // the ring.
    void SetLink(ProcessLink* link) { _link = link; }

    // Builds the islands that a state file did not give, up to
    // options.islands (the first options.islandColonies of them colonies),
    // hands agents loaded without an island to the first island, and lets
    // every island build its population.
    void Init() override;
    // One round of every island still running, then migration when due.
    // False once no island can go on.
    bool Update() override;

    // Per island, "ISLAND <index> colony|anneal" followed by its own lines.
    // Linked, collective: the lines of islands elsewhere come from their
    // processes to process 0, the others hand theirs over and keep nothing.
    void serialize(StateLines& lines) override;
    // "ISLAND" opens the next island (indices in order from 0); the lines
    // after it go to that island. Lines before any ISLAND go to the ring's
    // pool, as agents of a state saved without islands.
    bool unserialize(const std::string& key, const std::string& value) override;
    bool IsEmpty() const override;

    size_t islandCount() const { return _islands.size(); }

protected:
    void _OnUnlink() override;

private:
    struct Island {
        explicit Island(const DataHolder& holder) : agents(holder) {}
        AgentMgr agents;
        std::unique_ptr<BeeColony> colony;       // one of the two
        std::unique_ptr<AnnealSolver> annealer;
        bool running = true;
        bool here = true;  // runs in this process
        AlgoBase& solver() { return colony ? static_cast<AlgoBase&>(*colony) : *annealer; }
    };

    Island& _addIsland(bool colony);
    void _migrate();
    // Replaces the ring's pool by copies of every island's best agent.
    void _gatherLeaders();
    void _gatherLinkedLeaders();
    void _serializeLinked(StateLines& lines);
    uint32_t _processOf(size_t island) const;
    // Agents as words of their mapping's ids, and back.
    std::vector<uint32_t> _wordsOf(const std::vector<std::unique_ptr<Agent>>& agents) const;
    std::vector<std::unique_ptr<Agent>> _agentsOf(const std::vector<uint32_t>& words) const;

    std::vector<std::unique_ptr<Island>> _islands;
    Island* _loading = nullptr;  // the island a state file is filling
    uint32_t _round = 0;
    ProcessLink* _link = nullptr;  // not owned; null in a run of one process
};
