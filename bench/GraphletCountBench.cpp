// Times the built-in orbit counter on one network with one and with two
// workers in the same run, and optionally the plain enumerator, and checks
// the counts against a signature file row for row, orbit for orbit.
//
//   bench_graphlet_count NETWORK.sif [--sigs FILE] [--brute] [--workers N]
//
// Prints "counts: equal" or the first difference; exits 1 on a difference.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "graphlets/BruteForceOrbitCounter.h"
#include "graphlets/OrbitCounter.h"
#include "graphlets/OrbitEquations.h"
#include "threads/ThreadPool.h"

namespace {

struct Network {
    std::vector<std::string> names;
    std::map<std::string, uint32_t> index;
    std::vector<UndirectedGraph::Link> links;

    uint32_t id(const std::string& name) {
        auto found = index.find(name);
        if (found != index.end()) return found->second;
        index.emplace(name, uint32_t(names.size()));
        names.push_back(name);
        return uint32_t(names.size() - 1);
    }
};

bool readSif(const char* path, Network& network) {
    std::ifstream in(path);
    if (!in) {
        printf("cannot read %s\n", path);
        return false;
    }
    std::string source, type, target;
    while (in >> source >> type >> target) {
        const uint32_t a = network.id(source);
        network.links.push_back({a, network.id(target)});
    }
    return true;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Wall and processor seconds of one count.
OrbitCounts timedCount(const UndirectedGraph& graph, ThreadPool* pool, const char* label) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    OrbitCounts counts = OrbitCounter(graph).count(pool);
    printf("%-22s wall %8.3f s   cpu %8.3f s\n", label, seconds(start), double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    return counts;
}

bool compareWithFile(const char* path, const Network& network, const OrbitCounts& counts) {
    std::ifstream in(path);
    if (!in) {
        printf("cannot read %s\n", path);
        return false;
    }
    std::string line;
    uint32_t rows = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) continue;
        auto found = network.index.find(name);
        if (found == network.index.end()) {
            printf("counts: %s is not in the network\n", name.c_str());
            return false;
        }
        for (unsigned orbit = 0; orbit < kOrbitCount; ++orbit) {
            uint64_t expected = 0;
            if (!(words >> expected) || expected != counts.row(found->second)[orbit]) {
                printf("counts: differ for %s at orbit %u: file %llu, counted %llu\n", name.c_str(), orbit,
                       (unsigned long long)expected, (unsigned long long)counts.row(found->second)[orbit]);
                return false;
            }
        }
        ++rows;
    }
    if (rows != network.names.size()) {
        printf("counts: the file has %u rows for %zu proteins\n", rows, network.names.size());
        return false;
    }
    printf("counts: equal to %s (%u rows, 73 orbits each)\n", path, rows);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const char* sigs = nullptr;
    bool brute = false;
    unsigned workers = 2;
    for (int i = 2; i < argc; ++i) {
        if (!strcmp(argv[i], "--sigs") && i + 1 < argc) sigs = argv[++i];
        else if (!strcmp(argv[i], "--brute")) brute = true;
        else if (!strcmp(argv[i], "--workers") && i + 1 < argc) workers = unsigned(atoi(argv[++i]));
        else argc = 0;
    }
    Network network;
    if (argc < 2 || !readSif(argv[1], network)) {
        puts("Usage: bench_graphlet_count NETWORK.sif [--sigs FILE] [--brute] [--workers N]");
        return 2;
    }
    const UndirectedGraph graph(uint32_t(network.names.size()), network.links);
    uint32_t maxDegree = 0;
    for (uint32_t node = 0; node < graph.nodeCount(); ++node) maxDegree = std::max(maxDegree, graph.degree(node));
    printf("%s: %u proteins, %llu links, largest degree %u\n", argv[1], graph.nodeCount(),
           (unsigned long long)graph.linkCount(), maxDegree);

    OrbitEquations::instance();  // built once per process, outside the timings
    const OrbitCounts single = timedCount(graph, nullptr, "built-in, 1 worker");
    bool ok = true;
    if (workers > 1) {
        ThreadPool pool;
        pool.start(workers);
        char label[64];
        snprintf(label, sizeof(label), "built-in, %u workers", workers);
        ok = timedCount(graph, &pool, label) == single;
        if (!ok) puts("counts: the pooled count differs from the single one");
    }
    if (brute) {
        const auto start = std::chrono::steady_clock::now();
        ok = countOrbitsByEnumeration(graph) == single && ok;
        printf("%-22s wall %8.3f s\n", "enumeration", seconds(start));
        if (!ok) puts("counts: the enumerator differs");
    }
    if (sigs) ok = compareWithFile(sigs, network, single) && ok;
    return ok ? 0 : 1;
}
