// Writes a pair of protein interaction networks with a known true pairing:
// a scale-free network grown by duplication and divergence, and a copy of it
// with renamed proteins and some edges moved, as biological networks of two
// species differ. Usage: make-example-networks [--proteins N] [--noise F]
// [--seed S] [--hub D] OUTDIR
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::pair<uint32_t, uint32_t> Edge;  // smaller index first

struct Options {
    uint32_t proteins = 300;
    double noise = 0.05;
    uint32_t seed = 20240613;
    uint32_t hub = 0;  // degree of the hub, 0 for none
    std::string outDir;
};

// One line per edge, sorted, so that the line order tells nothing of the
// true pairing.
std::vector<std::string> sortedEdgeLines(const std::vector<Edge>& edges, const std::vector<std::string>& names,
                                         const std::string& prefix, const std::string& separator) {
    std::vector<std::string> lines;
    for (const Edge& edge : edges) {
        const std::string& a = names[edge.first];
        const std::string& b = names[edge.second];
        lines.push_back(prefix + std::min(a, b) + separator + std::max(a, b));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> sifLines(const std::vector<Edge>& edges, const std::vector<std::string>& names) {
    return sortedEdgeLines(edges, names, "", " undirected ");
}

std::vector<std::string> ntwLines(const char* group, const std::vector<Edge>& edges,
                                  const std::vector<std::string>& names) {
    // The first line of an NTW file is a header that readers skip.
    std::vector<std::string> lines(1, "group\tproteinA\tproteinB");
    for (const std::string& line : sortedEdgeLines(edges, names, std::string(group) + "\t", "\t"))
        lines.push_back(line);
    return lines;
}

// Returns false, with a message, when the file cannot be written in full.
bool writeLines(const std::string& path, const std::vector<std::string>& lines) {
    FILE* out = fopen(path.c_str(), "w");
    if (!out) {
        printf("ERROR: cannot write %s\n", path.c_str());
        return false;
    }
    for (const std::string& line : lines) fprintf(out, "%s\n", line.c_str());
    bool written = !ferror(out);
    return fclose(out) == 0 && written;
}

class ExamplePairGenerator {
public:
    explicit ExamplePairGenerator(uint32_t seed) : _rng(seed) {}

    // Grows the first network to n proteins, links its first protein to
    // hub partners in all (none when hub is 0) and derives the second from it.
    void generate(uint32_t n, double noise, uint32_t hub);
    bool writeFiles(const std::string& outDir) const;
    void printSummary() const;

private:
    // Plain mapping of mt19937 words, so the files come out the same with
    // every standard library.
    uint32_t _drawBelow(uint32_t n) { return uint32_t(_rng() % n); }
    bool _chance(double p) { return _rng() / 4294967296.0 < p; }

    void _growByDuplication(uint32_t n);
    void _addHub(uint32_t degree);
    void _deriveNoisyCopy(double noise);
    std::vector<std::string> _truthLines() const;

    std::mt19937 _rng;
    std::vector<std::set<uint32_t>> _adjacency;  // first network
    std::vector<Edge> _edgesA;
    std::vector<Edge> _edgesB;  // indexes of the first network's proteins
    std::vector<std::string> _namesA;
    std::vector<std::string> _namesB;  // name in the second network of protein i
    uint32_t _edgesMoved = 0;
};

// Duplication and divergence: a copy of a random protein keeps each of its
// partners with probability 0.4 and binds its original with probability 0.2.
void ExamplePairGenerator::_growByDuplication(uint32_t n) {
    const double keepPartner = 0.4;
    const double bindOriginal = 0.2;
    _adjacency.assign(2, std::set<uint32_t>());
    _adjacency[0].insert(1);
    _adjacency[1].insert(0);
    while (_adjacency.size() < n) {
        uint32_t copy = uint32_t(_adjacency.size());
        uint32_t original = _drawBelow(copy);
        std::set<uint32_t> partners;
        for (uint32_t partner : _adjacency[original])
            if (_chance(keepPartner)) partners.insert(partner);
        if (_chance(bindOriginal) || partners.empty()) partners.insert(original);
        _adjacency.push_back(partners);
        for (uint32_t partner : partners) _adjacency[partner].insert(copy);
    }
}

// A hub of thousands of partners, as some real interaction networks have,
// drawn among all proteins.
void ExamplePairGenerator::_addHub(uint32_t degree) {
    const uint32_t n = uint32_t(_adjacency.size());
    degree = std::min(degree, n - 1);
    while (_adjacency[0].size() < degree) {
        uint32_t partner = 1 + _drawBelow(n - 1);
        _adjacency[0].insert(partner);
        _adjacency[partner].insert(0);
    }
}

// Moves a share of the edges: each removed edge leaves both ends with a
// partner, and each added one joins two proteins not yet bound.
void ExamplePairGenerator::_deriveNoisyCopy(double noise) {
    std::set<Edge> edges(_edgesA.begin(), _edgesA.end());
    std::vector<uint32_t> degree(_adjacency.size());
    for (uint32_t i = 0; i < _adjacency.size(); ++i) degree[i] = uint32_t(_adjacency[i].size());
    uint32_t target = uint32_t(noise * _edgesA.size() + 0.5);
    uint32_t n = uint32_t(_adjacency.size());
    for (uint32_t attempts = 0; _edgesMoved < target && attempts < 100 * target + 100; ++attempts) {
        Edge removed = _edgesA[_drawBelow(uint32_t(_edgesA.size()))];
        if (!edges.count(removed) || degree[removed.first] < 2 || degree[removed.second] < 2) continue;
        uint32_t a = _drawBelow(n);
        uint32_t b = _drawBelow(n);
        Edge added(std::min(a, b), std::max(a, b));
        if (a == b || edges.count(added)) continue;
        edges.erase(removed);
        --degree[removed.first];
        --degree[removed.second];
        edges.insert(added);
        ++degree[a];
        ++degree[b];
        ++_edgesMoved;
    }
    _edgesB.assign(edges.begin(), edges.end());
}

void ExamplePairGenerator::generate(uint32_t n, double noise, uint32_t hub) {
    _growByDuplication(n);
    if (hub) _addHub(hub);
    for (uint32_t a = 0; a < _adjacency.size(); ++a)
        for (uint32_t b : _adjacency[a])
            if (a < b) _edgesA.push_back(Edge(a, b));
    _deriveNoisyCopy(noise);
    // Shuffled names in the second network, so that no name order gives the
    // true pairing away.
    std::vector<uint32_t> order(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    for (uint32_t i = n - 1; i > 0; --i) std::swap(order[i], order[_drawBelow(i + 1)]);
    char name[32];
    for (uint32_t i = 0; i < n; ++i) {
        snprintf(name, sizeof name, "YA%04u", i + 1);
        _namesA.push_back(name);
        snprintf(name, sizeof name, "HB%04u", order[i] + 1);
        _namesB.push_back(name);
    }
}

std::vector<std::string> ExamplePairGenerator::_truthLines() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < _namesA.size(); ++i) lines.push_back(_namesA[i] + "\t" + _namesB[i]);
    return lines;
}

bool ExamplePairGenerator::writeFiles(const std::string& outDir) const {
    return writeLines(outDir + "/netA.sif", sifLines(_edgesA, _namesA)) &&
           writeLines(outDir + "/netB.sif", sifLines(_edgesB, _namesB)) &&
           writeLines(outDir + "/netA.ntw", ntwLines("netA", _edgesA, _namesA)) &&
           writeLines(outDir + "/netB.ntw", ntwLines("netB", _edgesB, _namesB)) &&
           writeLines(outDir + "/truth.tsv", _truthLines());
}

void ExamplePairGenerator::printSummary() const {
    size_t maxDegree = 0;
    size_t leaves = 0;
    for (const std::set<uint32_t>& partners : _adjacency) {
        maxDegree = std::max(maxDegree, partners.size());
        if (partners.size() == 1) ++leaves;
    }
    printf("netA: %zu proteins, %zu interactions, highest degree %zu, %zu proteins of degree 1\n", _adjacency.size(),
           _edgesA.size(), maxDegree, leaves);
    printf("netB: %zu proteins, %zu interactions, %u of them moved\n", _namesB.size(), _edgesB.size(), _edgesMoved);
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        bool hasValue = i + 1 < argc;
        if (!strcmp(argv[i], "--proteins") && hasValue) {
            options.proteins = uint32_t(strtoul(argv[++i], nullptr, 10));
        } else if (!strcmp(argv[i], "--noise") && hasValue) {
            options.noise = strtod(argv[++i], nullptr);
        } else if (!strcmp(argv[i], "--seed") && hasValue) {
            options.seed = uint32_t(strtoul(argv[++i], nullptr, 10));
        } else if (!strcmp(argv[i], "--hub") && hasValue) {
            options.hub = uint32_t(strtoul(argv[++i], nullptr, 10));
        } else if (argv[i][0] != '-' && options.outDir.empty()) {
            options.outDir = argv[i];
        } else {
            return false;
        }
    }
    return !options.outDir.empty() && options.proteins >= 2 && options.noise >= 0 && options.noise <= 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        puts("Usage: make-example-networks [--proteins N (at least 2)] [--noise F (0 to 1)] [--seed S]\n"
             "       [--hub D (one protein of D partners)] OUTDIR\n"
             "Writes netA.sif, netB.sif, netA.ntw, netB.ntw and truth.tsv into OUTDIR.");
        return 2;
    }
    ExamplePairGenerator generator(options.seed);
    generator.generate(options.proteins, options.noise, options.hub);
    if (!generator.writeFiles(options.outDir)) return 1;
    generator.printSummary();
    return 0;
}
