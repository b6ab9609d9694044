// Writes a pair of protein interaction networks with a known true pairing:
// a scale-free network grown by duplication and divergence, and a copy of it
// with renamed proteins and some edges moved, as biological networks of two
// species differ. Usage: make-example-networks [--proteins N] [--noise F]
// [--seed S] [--hub D] [--links L] [--second M] [--extras] OUTDIR
#include <algorithm>
#include <cmath>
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
    uint32_t links = 0;  // links of the first network, 0 for as grown
    uint32_t second = 0;  // proteins of the second network; 0: as many as the first
    bool extras = false;  // also signature and similarity files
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
    // hub partners in all (none when hub is 0), brings its link count to
    // links (unless 0) and derives the second from it as the first was when
    // it had `second` proteins (second <= n).
    void generate(uint32_t n, uint32_t second, double noise, uint32_t hub, uint32_t links);
    bool writeFiles(const std::string& outDir) const;
    // Signature files netA.sigs and netB.sigs and a similarity file
    // similarity.tsv (netA names first), from a generator of their own so
    // that the network files stay the same with or without them.
    bool writeExtras(const std::string& outDir, uint32_t seed) const;
    void printSummary() const;

private:
    // Plain mapping of mt19937 words, so the files come out the same with
    // every standard library.
    uint32_t _drawBelow(uint32_t n) { return uint32_t(_rng() % n); }
    bool _chance(double p) { return _rng() / 4294967296.0 < p; }

    void _growByDuplication(uint32_t n);
    void _addHub(uint32_t degree);
    void _addLinks(uint32_t target);
    void _removeLinks(uint32_t target, bool keepHub);
    uint32_t _linkCount() const;
    void _deriveNoisyCopy(uint32_t second, double noise);
    std::vector<std::string> _signatureLines(const std::vector<Edge>& edges, const std::vector<std::string>& names,
                                             uint32_t salt) const;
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

uint32_t ExamplePairGenerator::_linkCount() const {
    uint64_t ends = 0;
    for (const std::set<uint32_t>& partners : _adjacency) ends += partners.size();
    return uint32_t(ends / 2);
}

// Denser networks than duplication grows: one end drawn by degree, so the
// tail of high degrees grows, the other half the time a partner's partner,
// closing a triangle as interaction networks do, else any protein.
void ExamplePairGenerator::_addLinks(uint32_t target) {
    const uint32_t n = uint32_t(_adjacency.size());
    std::vector<uint32_t> ends;  // each protein once per partner
    for (uint32_t a = 0; a < n; ++a) ends.insert(ends.end(), _adjacency[a].size(), a);
    uint64_t possible = uint64_t(n) * (n - 1) / 2;
    for (uint32_t links = _linkCount(); links < target && links < possible;) {
        const uint32_t a = ends[_drawBelow(uint32_t(ends.size()))];
        uint32_t b = _drawBelow(n);
        if (_chance(0.5)) {
            auto partner = _adjacency[a].begin();
            std::advance(partner, _drawBelow(uint32_t(_adjacency[a].size())));
            auto next = _adjacency[*partner].begin();
            std::advance(next, _drawBelow(uint32_t(_adjacency[*partner].size())));
            b = *next;
        }
        if (a == b || !_adjacency[a].insert(b).second) continue;
        _adjacency[b].insert(a);
        ends.push_back(a);
        ends.push_back(b);
        ++links;
    }
}

// Sparser ones: links drawn at random go while both ends keep a partner;
// the hub's links stay.
void ExamplePairGenerator::_removeLinks(uint32_t target, bool keepHub) {
    std::vector<Edge> edges;
    for (uint32_t a = 0; a < _adjacency.size(); ++a)
        for (uint32_t b : _adjacency[a])
            if (a < b) edges.push_back(Edge(a, b));
    uint32_t links = uint32_t(edges.size());
    for (uint32_t last = links; links > target && last > 0; --last) {
        std::swap(edges[last - 1], edges[_drawBelow(last)]);
        const Edge edge = edges[last - 1];
        const bool lastPartner = _adjacency[edge.first].size() < 2 || _adjacency[edge.second].size() < 2;
        if ((keepHub && edge.first == 0) || lastPartner) continue;
        _adjacency[edge.first].erase(edge.second);
        _adjacency[edge.second].erase(edge.first);
        --links;
    }
}

// Moves a share of the edges: each removed edge leaves both ends with a
// partner, and each added one joins two proteins not yet bound.
// A protein only bound to later ones was grown after them, so the proteins
// below `second` with their edges among them are the network as it was then.
void ExamplePairGenerator::_deriveNoisyCopy(uint32_t second, double noise) {
    std::vector<Edge> earlier;
    for (const Edge& edge : _edgesA)
        if (edge.second < second) earlier.push_back(edge);
    std::set<Edge> edges(earlier.begin(), earlier.end());
    std::vector<uint32_t> degree(second);
    for (const Edge& edge : earlier) {
        ++degree[edge.first];
        ++degree[edge.second];
    }
    uint32_t target = uint32_t(noise * earlier.size() + 0.5);
    uint32_t n = second;
    for (uint32_t attempts = 0; _edgesMoved < target && attempts < 100 * target + 100; ++attempts) {
        Edge removed = earlier[_drawBelow(uint32_t(earlier.size()))];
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

void ExamplePairGenerator::generate(uint32_t n, uint32_t second, double noise, uint32_t hub, uint32_t links) {
    _growByDuplication(n);
    if (hub) _addHub(hub);
    if (links) {
        _addLinks(links);
        _removeLinks(links, hub != 0);
    }
    for (uint32_t a = 0; a < _adjacency.size(); ++a)
        for (uint32_t b : _adjacency[a])
            if (a < b) _edgesA.push_back(Edge(a, b));
    _deriveNoisyCopy(second, noise);
    // Shuffled names in the second network, so that no name order gives the
    // true pairing away.
    std::vector<uint32_t> order(second);
    for (uint32_t i = 0; i < second; ++i) order[i] = i;
    for (uint32_t i = second - 1; i > 0; --i) std::swap(order[i], order[_drawBelow(i + 1)]);
    char name[32];
    for (uint32_t i = 0; i < n; ++i) {
        snprintf(name, sizeof name, "YA%04u", i + 1);
        _namesA.push_back(name);
    }
    for (uint32_t i = 0; i < second; ++i) {
        snprintf(name, sizeof name, "HB%04u", order[i] + 1);
        _namesB.push_back(name);
    }
}

// Not graphlet counts: the first four columns are the true orbit counts of
// 2- and 3-node graphlets (degree, path end, path centre, triangle), the
// other 69 heavy-tailed numbers that grow with the degree and are drawn per
// true protein (`salt` varies them a little per network), a third of them 0.
// They give the graphlet table realistic, rarely tied values.
std::vector<std::string> ExamplePairGenerator::_signatureLines(const std::vector<Edge>& edges,
                                                               const std::vector<std::string>& names,
                                                               uint32_t salt) const {
    const uint32_t n = uint32_t(names.size());
    std::vector<std::set<uint32_t>> partners(n);
    for (const Edge& edge : edges) {
        partners[edge.first].insert(edge.second);
        partners[edge.second].insert(edge.first);
    }
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < n; ++i) {
        if (partners[i].empty()) continue;
        uint64_t degree = partners[i].size(), triangles = 0, pathEnds = 0;
        for (uint32_t a : partners[i]) {
            pathEnds += partners[a].size() - 1;
            for (uint32_t b : partners[a])
                if (b > a && partners[i].count(b)) ++triangles;
        }
        std::string line = names[i] + " " + std::to_string(degree) + " " + std::to_string(pathEnds - 2 * triangles) +
                           " " + std::to_string(degree * (degree - 1) / 2 - triangles) + " " +
                           std::to_string(triangles);
        std::mt19937 protein(i * 2654435761u);
        std::mt19937 noise(i * 2654435761u + salt);
        for (uint32_t k = 4; k < 73; ++k) {
            double unit = protein() / 4294967296.0;
            double wobble = 0.9 + 0.2 * (noise() / 4294967296.0);
            uint64_t count = unit < 0.35 ? 0 : uint64_t(std::pow(double(degree), 1.0 + (k % 5) / 2.0) * unit * wobble);
            line += " " + std::to_string(count);
        }
        lines.push_back(line);
    }
    return lines;
}

bool ExamplePairGenerator::writeExtras(const std::string& outDir, uint32_t seed) const {
    // Each protein of the second network is similar to its true partner and
    // to five random proteins of the first, less so. Proteins without an
    // edge are in no network file, so no line may name them.
    std::vector<bool> boundA(_namesA.size()), boundB(_namesB.size());
    for (const Edge& edge : _edgesA) boundA[edge.first] = boundA[edge.second] = true;
    for (const Edge& edge : _edgesB) boundB[edge.first] = boundB[edge.second] = true;
    std::mt19937 rng(seed ^ 0x5eed5eedu);
    std::vector<std::string> similarity;
    const uint32_t n = uint32_t(_namesA.size());
    char value[32];
    for (uint32_t i = 0; i < _namesB.size(); ++i) {
        snprintf(value, sizeof value, "%.4f", 0.4 + 0.5 * (rng() / 4294967296.0));
        if (boundA[i] && boundB[i]) similarity.push_back(_namesA[i] + "\t" + _namesB[i] + "\t" + value);
        for (int other = 0; other < 5; ++other) {
            uint32_t j = uint32_t(rng() % n);
            if (j == i || !boundA[j] || !boundB[i]) continue;
            snprintf(value, sizeof value, "%.4f", 0.5 * (rng() / 4294967296.0));
            similarity.push_back(_namesA[j] + "\t" + _namesB[i] + "\t" + value);
        }
    }
    std::sort(similarity.begin(), similarity.end());
    similarity.erase(std::unique(similarity.begin(), similarity.end()), similarity.end());
    return writeLines(outDir + "/netA.sigs", _signatureLines(_edgesA, _namesA, 0)) &&
           writeLines(outDir + "/netB.sigs", _signatureLines(_edgesB, _namesB, seed)) &&
           writeLines(outDir + "/similarity.tsv", similarity);
}

std::vector<std::string> ExamplePairGenerator::_truthLines() const {
    std::vector<std::string> lines;
    for (size_t i = 0; i < _namesB.size(); ++i) lines.push_back(_namesA[i] + "\t" + _namesB[i]);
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
        } else if (!strcmp(argv[i], "--links") && hasValue) {
            options.links = uint32_t(strtoul(argv[++i], nullptr, 10));
        } else if (!strcmp(argv[i], "--second") && hasValue) {
            options.second = uint32_t(strtoul(argv[++i], nullptr, 10));
        } else if (!strcmp(argv[i], "--extras")) {
            options.extras = true;
        } else if (argv[i][0] != '-' && options.outDir.empty()) {
            options.outDir = argv[i];
        } else {
            return false;
        }
    }
    if (options.second == 0) options.second = options.proteins;
    return !options.outDir.empty() && options.proteins >= 2 && options.noise >= 0 && options.noise <= 1 &&
           options.second >= 2 && options.second <= options.proteins;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        puts("Usage: make-example-networks [--proteins N (at least 2)] [--noise F (0 to 1)] [--seed S]\n"
             "       [--hub D (one protein of D partners)] [--links L (links of the first network)]\n"
             "       [--second M (2 to N)] [--extras] OUTDIR\n"
             "Writes netA.sif, netB.sif, netA.ntw, netB.ntw and truth.tsv into OUTDIR; netB is netA\n"
             "as it was at M proteins (default N), renamed, with a share F of its edges moved.\n"
             "--extras also writes netA.sigs, netB.sigs and similarity.tsv.");
        return 2;
    }
    ExamplePairGenerator generator(options.seed);
    generator.generate(options.proteins, options.second, options.noise, options.hub, options.links);
    if (!generator.writeFiles(options.outDir)) return 1;
    if (options.extras && !generator.writeExtras(options.outDir, options.seed)) return 1;
    generator.printSummary();
    return 0;
}
