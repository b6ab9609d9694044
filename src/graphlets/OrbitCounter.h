#pragma once
// Counts the 73 node orbits of every node from the equations of
// OrbitEquations: per node, it places the small rooted patterns (at most four
// nodes, claws avoided) and counts the attachments from degrees and common
// neighbours, then solves. Nodes are independent, so they are spread over a
// thread pool in jobs; each job writes only its own nodes' rows.
#include <cstdint>
#include <functional>
#include <vector>

#include "graphlets/LinkMoments.h"
#include "graphlets/OrbitCounts.h"
#include "graphlets/UndirectedGraph.h"

class ThreadPool;

class OrbitCounter {
public:
    // Called once per finished job, never by two jobs at once.
    using JobDone = std::function<void()>;

    // Splits the nodes into jobs of about equal work. The graph must outlive
    // the counter.
    explicit OrbitCounter(const UndirectedGraph& graph);

    uint32_t jobCount() const { return uint32_t(_jobs.size()); }

    // Counts on the pool's workers when pool is set and has any, else on the
    // calling thread. REQUIRES (with a pool): called from the main thread
    // while the pool is idle.
    OrbitCounts count(ThreadPool* pool, const JobDone& jobDone = JobDone()) const;

    // The counts of one node. REQUIRES: row has room for kOrbitCount values.
    static void countNode(const UndirectedGraph& graph, uint32_t node, uint64_t* row);

private:
    const UndirectedGraph& _graph;
    std::vector<uint32_t> _trianglesAtLink;    // per neighbour entry of the graph
    LinkMoments _linkMoments;                  // per node, for the patterns summed over a whole list
    std::vector<std::vector<uint32_t>> _jobs;  // the nodes of each job
};
