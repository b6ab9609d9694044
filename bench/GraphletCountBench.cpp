// Times the built-in orbit counter on one network with one and with two
// workers in the same run, alternately over several runs, and optionally the
// plain enumerator, and checks the counts against a signature file row for
// row, orbit for orbit.
//
//   bench_graphlet_count NETWORK.sif [--sigs FILE] [--brute] [--workers N] [--runs R]
//
// Prints the median seconds, the speed-up of the pool (median of the run by
// run ratios), the speed-up that free processors would give (from the job
// times of the one-worker runs) and the load average around the runs, then
// "counts: equal" or the first difference; exits 1 on a difference.
#include <algorithm>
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

struct Timing {
    std::vector<double> wall;
    std::vector<double> cpu;
};

// One count, its wall and processor seconds (all threads) added to timing;
// with jobEnds, the moment each job ended (jobs end in order on one worker).
OrbitCounts timedCount(const UndirectedGraph& graph, ThreadPool* pool, Timing& timing,
                       std::vector<double>* jobEnds = nullptr) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    OrbitCounter::JobDone jobDone;
    if (jobEnds) jobDone = [&] { jobEnds->push_back(seconds(start)); };
    OrbitCounts counts = OrbitCounter(graph).count(pool, jobDone);
    timing.wall.push_back(seconds(start));
    timing.cpu.push_back(double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    return counts;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void printTiming(const char* label, const Timing& timing) {
    printf("%-22s wall %8.3f s   cpu %8.3f s   (median of %zu; wall %.3f to %.3f)\n", label, median(timing.wall),
           median(timing.cpu), timing.wall.size(), *std::min_element(timing.wall.begin(), timing.wall.end()),
           *std::max_element(timing.wall.begin(), timing.wall.end()));
}

// The wall seconds the jobs would take on free processors: each worker, when
// free, takes the pool's share of the jobs left (half of them over the
// workers, at least one). The job times come from a one-worker run, which a
// busy machine slows but does not hold up the way it holds up a pooled run.
double simulatedWall(const std::vector<double>& jobEnds, unsigned workers) {
    std::vector<double> freeAt(workers, 0);
    size_t next = 0;
    while (next < jobEnds.size()) {
        const size_t share = std::max<size_t>(1, (jobEnds.size() - next) / (2 * workers));
        double& worker = *std::min_element(freeAt.begin(), freeAt.end());
        const double begin = next ? jobEnds[next - 1] : 0;
        worker += jobEnds[next + share - 1] - begin;
        next += share;
    }
    return *std::max_element(freeAt.begin(), freeAt.end());
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five;
    in >> one >> five;
    return one + " (1 min), " + five + " (5 min)";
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
    unsigned runs = 3;
    for (int i = 2; i < argc; ++i) {
        if (!strcmp(argv[i], "--sigs") && i + 1 < argc) sigs = argv[++i];
        else if (!strcmp(argv[i], "--brute")) brute = true;
        else if (!strcmp(argv[i], "--workers") && i + 1 < argc) workers = unsigned(atoi(argv[++i]));
        else if (!strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, atoi(argv[++i]));
        else argc = 0;
    }
    Network network;
    if (argc < 2 || !readSif(argv[1], network)) {
        puts("Usage: bench_graphlet_count NETWORK.sif [--sigs FILE] [--brute] [--workers N] [--runs R]");
        return 2;
    }
    const UndirectedGraph graph(uint32_t(network.names.size()), network.links);
    uint32_t maxDegree = 0;
    for (uint32_t node = 0; node < graph.nodeCount(); ++node) maxDegree = std::max(maxDegree, graph.degree(node));
    printf("%s: %u proteins, %llu links, largest degree %u\n", argv[1], graph.nodeCount(),
           (unsigned long long)graph.linkCount(), maxDegree);

    OrbitEquations::instance();  // built once per process, outside the timings
    printf("load average before: %s\n", loadAverage().c_str());
    // One worker and the pool in turn, so that a change in the machine's
    // load touches both alike.
    ThreadPool pool;
    if (workers > 1) pool.start(workers);
    Timing one, pooled;
    OrbitCounts single;
    bool ok = true;
    std::vector<double> speedups, simulated;
    for (unsigned run = 0; run < runs; ++run) {
        std::vector<double> jobEnds;
        single = timedCount(graph, nullptr, one, &jobEnds);
        if (!jobEnds.empty()) simulated.push_back(jobEnds.back() / simulatedWall(jobEnds, std::max(workers, 1u)));
        if (workers < 2) continue;
        ok = timedCount(graph, &pool, pooled) == single && ok;
        speedups.push_back(one.wall.back() / pooled.wall.back());
    }
    printTiming("built-in, 1 worker", one);
    if (workers > 1) {
        char label[64];
        snprintf(label, sizeof(label), "built-in, %u workers", workers);
        printTiming(label, pooled);
        printf("speed-up with %u workers: %.2f (wall), processor seconds %u workers / 1 worker: %.2f\n", workers,
               median(speedups), workers, median(pooled.cpu) / median(one.cpu));
        printf("speed-up with %u free processors, from the one-worker job times and the pool's shares: %.2f\n",
               workers, median(simulated));
        if (!ok) puts("counts: the pooled count differs from the single one");
    }
    printf("load average after: %s\n", loadAverage().c_str());
    if (brute) {
        const auto start = std::chrono::steady_clock::now();
        ok = countOrbitsByEnumeration(graph) == single && ok;
        printf("%-22s wall %8.3f s\n", "enumeration", seconds(start));
        if (!ok) puts("counts: the enumerator differs");
    }
    if (sigs) ok = compareWithFile(sigs, network, single) && ok;
    return ok ? 0 : 1;
}
