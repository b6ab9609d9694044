/*
 * Writes a pair of made-up networks with a known true alignment, and matching signature, BLAST and
 * similarity files. Each writer builds the same TruePairing from the shape it is given, so files
 * written by separate calls fit together as long as the shape is the same. The networks and scores
 * are then drawn with some noise around that pairing. File names are fixed and relative, so a
 * second call replaces the files of the first.
 */
#include "main/GeneratedInputs.h"

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace {

// Raw mt19937 words and plain arithmetic: the files come out the same with
// every standard library.
class Draws {
public:
    explicit Draws(uint32_t seed) : _rng(seed) {}
    // Gives 0 to n - 1; n must not be 0, as it is the divisor.
    uint32_t below(uint32_t n) { return uint32_t(_rng() % n); }
    bool chance(unsigned percent) { return below(100) < percent; }

private:
    std::mt19937 _rng;
};

// Protein i of A is truly paired with protein partner(i) of B.
struct TruePairing {
    explicit TruePairing(const GeneratedPairShape& shape) : shape(shape), partner(shape.proteins) {
        for (unsigned i = 0; i < shape.proteins; ++i) partner[i] = i;
        // The fixed seed makes the pairing depend on the shape alone. The shuffle runs from the
        // end: with 10 proteins and 3 shared names, i goes from 9 down to 4 and swaps with a place
        // from 3 to i, so partner stays a permutation.
        Draws draws(17);
        // Shared names stay in front; the others are shuffled.
        for (unsigned i = shape.proteins; i-- > shape.sharedNames + 1;)
            std::swap(partner[i], partner[shape.sharedNames + draws.below(i - shape.sharedNames + 1)]);
    }
    // A shared name is its own partner, so index 2 is "s2" in both networks when at least 3 names
    // are shared.
    std::string nameA(unsigned i) const { return i < shape.sharedNames ? "s" + std::to_string(i) : "a" + std::to_string(i); }
    std::string nameB(unsigned j) const { return j < shape.sharedNames ? "s" + std::to_string(j) : "b" + std::to_string(j); }

    GeneratedPairShape shape;
    std::vector<unsigned> partner;
};

struct Link {
    unsigned from, to;
    bool mutual;
};

std::string sifLine(const std::string& from, const std::string& to, bool mutual) {
    return from + (mutual ? " u " : " d ") + to + "\n";
}

}  // namespace

void writeGeneratedPair(const GeneratedPairShape& shape) {
    const unsigned n = shape.proteins;
    const TruePairing truth(shape);
    Draws draws(2024);
    std::vector<Link> links;
    std::set<std::pair<unsigned, unsigned>> seen;
    // Keeps one link per unordered pair and none from a protein to itself. In an undirected shape
    // every link is mutual; in a directed one about 30 percent are.
    auto add = [&](unsigned from, unsigned to) {
        if (from == to || !seen.insert({std::min(from, to), std::max(from, to)}).second) return;
        links.push_back({from, to, !shape.directed || draws.chance(30)});
    };
    // A ring with a chord of length 5 at every third protein, so no protein is left without a link
    // once n is 2 or more.
    for (unsigned i = 0; i < n; ++i) {
        add(i, (i + 1) % n);
        if (i % 3 == 0) add(i, (i + 5) % n);
    }
    for (unsigned extra = 0; extra < n / 2; ++extra) add(draws.below(n), draws.below(n));

    std::string a, b;
    for (const Link& link : links) {
        a += sifLine(truth.nameA(link.from), truth.nameA(link.to), link.mutual);
        // From here on the indexes are those of B.
        unsigned from = truth.partner[link.from], to = truth.partner[link.to];
        if (draws.chance(10)) to = draws.below(n);  // moved
        if (from == to) continue;
        // Only one-way links are flipped, as direction means nothing for a mutual one.
        if (!link.mutual && draws.chance(15)) std::swap(from, to);  // flipped
        b += sifLine(truth.nameB(from), truth.nameB(to), link.mutual);
    }
    testsupport::writeFile("a.sif", a);
    testsupport::writeFile("b.sif", b);
}

void writeGeneratedSignatures(const GeneratedPairShape& shape) {
    const TruePairing truth(shape);
    Draws draws(73);
    std::vector<std::string> linesB(shape.proteins);
    std::string a;
    for (unsigned i = 0; i < shape.proteins; ++i) {
        std::string lineA = truth.nameA(i), lineB = truth.nameB(truth.partner[i]);
        for (unsigned orbit = 0; orbit < 73; ++orbit) {
            const unsigned count = draws.below(orbit < 15 ? 40 : 6);
            lineA += " " + std::to_string(count);
            // The partner gets the same count or one more, so true pairs stay close without being
            // identical.
            lineB += " " + std::to_string(count + (draws.chance(20) ? 1 : 0));
        }
        a += lineA + "\n";
        // Stored by B's own index, so the order of the lines in b.sigs does not give the pairing
        // away.
        linesB[truth.partner[i]] = lineB + "\n";
    }
    std::string b;
    for (const std::string& line : linesB) b += line;
    testsupport::writeFile("a.sigs", a);
    testsupport::writeFile("b.sigs", b);
}

void writeGeneratedBlast(const GeneratedPairShape& shape) {
    const unsigned n = shape.proteins;
    const TruePairing truth(shape);
    Draws draws(99);
    std::string text = std::to_string(n) + " " + std::to_string(n) + "\n";
    // For two proteins without shared names this line reads "1 a0 2 b0 1 a1 2 b1".
    for (unsigned i = 0; i < n; ++i) text += (i ? " 1 " : "1 ") + truth.nameA(i) + " 2 " + truth.nameB(i);
    text += "\n";
    for (unsigned i = 0; i < n; ++i) {
        for (unsigned j = 0; j < n; ++j) {
            // Rows follow A and columns B. A true pair gets 1e-20 to 1e-79, any other 0.1 to
            // 0.999, so each row has one clear best value.
            const bool isTrue = truth.partner[i] == j;
            text += (j ? " " : "") + std::string(isTrue ? "1e-" + std::to_string(20 + draws.below(60))
                                                         : "0." + std::to_string(1 + draws.below(999)));
        }
        text += "\n";
    }
    testsupport::writeFile("pair.blast", text);
}

void writeGeneratedSimilarity(const GeneratedPairShape& shape) {
    const unsigned n = shape.proteins;
    const TruePairing truth(shape);
    Draws draws(5);
    std::string text;
    for (unsigned i = 0; i < n; ++i) {
        text += truth.nameA(i) + " " + truth.nameB(truth.partner[i]) + " 0.9" + std::to_string(draws.below(10)) + "\n";
        // One wrong candidate per protein, left out if it happens to be the true partner. The
        // digits are appended as text: 5 gives 0.5 and 45 gives 0.45, never more than the 0.90 a
        // true pair has at least.
        const unsigned other = draws.below(n);
        if (other != truth.partner[i])
            text += truth.nameA(i) + " " + truth.nameB(other) + " 0." + std::to_string(draws.below(90)) + "\n";
    }
    testsupport::writeFile("sim.txt", text);
}
