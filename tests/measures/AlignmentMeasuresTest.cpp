// The standard alignment measures on hand-worked tiny networks, and on a
// larger random pair against a plain computation by protein names.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "input/ProteinHolder.h"
#include "measures/AlignmentMeasures.h"
#include "settings/UserSettings.h"
#include "support/PreparedNetworks.h"
#include "support/TestSupport.h"

namespace {

using NamePairs = std::vector<std::pair<std::string, std::string>>;

// Two SIF networks read and prepared without prematching or work files.
class Networks : public PreparedNetworks {
public:
    // The first text becomes group 0 and the second group 1. A constructor cannot return the
    // outcome of prepare(), so it stays in ok, which a test asserts before it looks up names.
    Networks(const std::string& sif0, const std::string& sif1) {
        settings.matchSameNames = 0;
        addSif(0, sif0);
        addSif(1, sif1);
        ok = prepare();
    }

    // at() throws for a name that is not in the group, so a mistyped protein in a case ends the
    // test instead of passing as id 0.
    uint32_t id(unsigned group, const std::string& name) const { return proteins.nodesByName[group].at(name)->id; }

    // Indexed by the id in group 0 and holding the id in group 1, with 0 for a protein left
    // unpaired. Ids count from 1, hence the extra element.
    IdPairing pairing(const NamePairs& pairs) const {
        IdPairing result(proteins.nodesById[0].size() + 1, 0);
        for (const auto& pair : pairs) result[id(0, pair.first)] = id(1, pair.second);
        return result;
    }

    IdPairs idPairs(const NamePairs& pairs) const {
        IdPairs result;
        for (const auto& pair : pairs) result.emplace_back(id(0, pair.first), id(1, pair.second));
        return result;
    }

    // The inputs are written here, as the constructor runs.
    testsupport::ScopedTempDir dir;
};

// "a1 b1 a2 b2" -> {(a1, b1), (a2, b2)}
NamePairs namePairs(const std::string& text) {
    NamePairs pairs;
    std::istringstream words(text);
    // Both words must be read for a pair to be added, so an empty text gives no pairs and a last
    // word without a partner is dropped.
    for (std::string a, b; words >> a >> b;) pairs.emplace_back(a, b);
    return pairs;
}

TEST(AlignmentMeasures, HandWorkedCases) {
    struct Case {
        const char* name;
        const char* sif0;
        const char* sif1;
        const char* pairs;
        const char* truth;  // null: no NC
        // The group expected as G1, whose links are the denominator of EC and LCCS.
        unsigned smaller;
        double ec, ics, s3, lccs, nc;
    };
    // Triangle onto a star, worked: a1-a2 and a1-a3 land on b1-b2 and b1-b3, while a2-a3 lands on
    // b2-b3, which is no link, so EC is 2/3. The images b1, b2, b3 have 2 links among them, so ICS
    // is 2/2 and S3 is 2/(3+2-2). The two kept links hang together at a1, so LCCS is 2/3. One of
    // the two true pairs is found, so NC is 0.5.
    const Case cases[] = {
        {"path kept whole", "a1 u a2\na2 u a3\n", "b1 u b2\nb2 u b3\nb3 u b4\n", "a1 b1 a2 b2 a3 b3", nullptr, 0,
         1, 1, 1, 1, 0},
        {"triangle onto a star", "a1 u a2\na2 u a3\na1 u a3\n", "b1 u b2\nb1 u b3\nb1 u b4\n",
         "a1 b1 a2 b2 a3 b3", "a1 b1 a2 b3", 0, 2 / 3.0, 1, 2 / 3.0, 2 / 3.0, 0.5},
        {"fewer proteins in group 1 makes it G1", "a1 u a2\na1 u a3\na1 u a4\n", "b1 u b2\nb2 u b3\nb1 u b3\n",
         "a1 b1 a2 b2 a3 b3", nullptr, 1, 2 / 3.0, 1, 2 / 3.0, 2 / 3.0, 0},
        {"equal proteins: fewer links makes G1", "a1 u a2\na2 u a3\na1 u a3\n", "b1 u b2\nb2 u b3\n",
         "a1 b1 a2 b2 a3 b3", nullptr, 1, 1, 2 / 3.0, 2 / 3.0, 1, 0},
        {"largest conserved piece", "a1 u a2\na3 u a4\na4 u a5\n", "b1 u b2\nb3 u b4\nb4 u b5\nb5 u b6\n",
         "a1 b1 a2 b2 a3 b3 a4 b4 a5 b5", nullptr, 0, 1, 1, 1, 2 / 3.0, 0},
        {"induced links lower ICS and S3", "a1 u a2\na3 u a4\n", "b1 u b2\nb2 u b3\nb3 u b4\nb4 u b1\nb1 u b5\n",
         "a1 b1 a2 b2 a3 b3 a4 b4", "a1 b2", 0, 1, 0.5, 0.5, 0.5, 0},
        {"nothing paired", "a1 u a2\na2 u a3\n", "b1 u b2\nb2 u b3\nb3 u b4\n", "", "a1 b1", 0, 0, 0, 0, 0, 0},
        {"directions are ignored", "a1 d a2\na2 d a3\n", "b2 d b1\nb3 d b2\nb3 d b4\n", "a1 b1 a2 b2 a3 b3",
         nullptr, 0, 1, 1, 1, 1, 0},
        {"edges both ways are one link", "a1 d a2\na2 d a1\na2 d a3\n", "b1 d b2\nb3 d b2\nb3 d b4\n",
         "a1 b1 a2 b2 a3 b4", nullptr, 0, 0.5, 1, 0.5, 0.5, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Networks networks(row.sif0, row.sif1);
        ASSERT_TRUE(networks.ok);
        AlignmentMeasures measures(networks.proteins);
        EXPECT_EQ(measures.smallerGroup(), row.smaller);
        IdPairs truth = row.truth ? networks.idPairs(namePairs(row.truth)) : IdPairs();
        MeasureValues values =
            measures.compute(networks.pairing(namePairs(row.pairs)), row.truth ? &truth : nullptr);
        EXPECT_DOUBLE_EQ(values.ec, row.ec);
        // With nothing paired no link is induced, and that row expects 0 here, not the NaN of 0/0,
        // which would fail the comparison.
        EXPECT_DOUBLE_EQ(values.ics, row.ics);
        EXPECT_DOUBLE_EQ(values.s3, row.s3);
        EXPECT_DOUBLE_EQ(values.lccs, row.lccs);
        EXPECT_EQ(values.hasNC, row.truth != nullptr);
        EXPECT_DOUBLE_EQ(values.nc, row.nc);
    }
}

// Plain computation over name sets: links as ordered name pairs, the
// conserved pieces by a flood fill.
MeasureValues byNames(const std::set<std::pair<std::string, std::string>>& links1,
                      const std::set<std::pair<std::string, std::string>>& links2, const NamePairs& pairs) {
    // The pairs must lead from names in links1 to names in links2, and links1 must belong to G1,
    // since the fractions below divide by its size.
    std::map<std::string, std::string> partner;
    std::set<std::string> images;
    for (const auto& pair : pairs) {
        partner[pair.first] = pair.second;
        images.insert(pair.second);
    }
    // The sets hold each link with the smaller name first, but the images of a sorted link can
    // come in either order, so they are sorted again before the lookup.
    auto linked2 = [&](const std::string& a, const std::string& b) {
        return links2.count({std::min(a, b), std::max(a, b)}) > 0;
    };
    std::vector<std::pair<std::string, std::string>> conserved;
    // Both ends are checked with count() before partner[] is used, as operator[] would insert an
    // empty partner for an unpaired name.
    for (const auto& link : links1)
        if (partner.count(link.first) && partner.count(link.second) &&
            linked2(partner[link.first], partner[link.second]))
            conserved.push_back(link);
    double induced = 0;
    for (const auto& link : links2) induced += images.count(link.first) && images.count(link.second);
    std::set<std::string> seen;
    double largest = 0;
    for (const auto& start : conserved) {
        if (seen.count(start.first)) continue;
        std::set<std::string> piece = {start.first};
        // A link with exactly one end in the piece pulls in the other end. Passes repeat until one
        // adds nothing, so the order of the links does not matter.
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& link : conserved)
                if (piece.count(link.first) != piece.count(link.second)) {
                    piece.insert(link.first);
                    piece.insert(link.second);
                    grew = true;
                }
        }
        double links = 0;
        // Once the piece has stopped growing, a conserved link has both ends in it or neither, so
        // testing one end counts it once.
        for (const auto& link : conserved) links += piece.count(link.first) > 0;
        largest = std::max(largest, links);
        seen.insert(piece.begin(), piece.end());
    }
    MeasureValues values;
    values.ec = conserved.size() / double(links1.size());
    values.ics = conserved.size() / induced;
    // A conserved link is counted both among the links of G1 and among the induced ones, so it is
    // subtracted once to give the size of their union.
    values.s3 = conserved.size() / (links1.size() + induced - conserved.size());
    values.lccs = largest / links1.size();
    return values;
}

TEST(AlignmentMeasures, AgreeWithAPlainComputationOnRandomNetworks) {
    std::mt19937 rng(20240613);
    std::set<std::pair<std::string, std::string>> links[2];
    std::string sif[2];
    const char* prefix[2] = {"p", "q"};
    // Group 0 draws from fewer names because byNames() takes links[0] as those of G1, and the
    // results can agree only if compute() picks the same group.
    const unsigned proteins[2] = {30, 40};
    for (unsigned group = 0; group < 2; ++group) {
        while (links[group].size() < 60) {
            std::string a = prefix[group] + std::to_string(rng() % proteins[group]);
            std::string b = prefix[group] + std::to_string(rng() % proteins[group]);
            // A self-link or a repeated link is drawn again before any text is written, so the SIF
            // text and the set describe the same 60 links.
            if (a == b || !links[group].insert({std::min(a, b), std::max(a, b)}).second) continue;
            // Directed edges, some both ways: the measures take the links.
            sif[group] += a + (rng() % 2 ? " d " : " u ") + b + "\n";
        }
    }
    Networks networks(sif[0], sif[1]);
    ASSERT_TRUE(networks.ok);
    std::vector<std::string> targets;
    for (const auto& entry : networks.proteins.nodesByName[1]) targets.push_back(entry.first);
    std::shuffle(targets.begin(), targets.end(), rng);
    NamePairs pairs;
    size_t next = 0;
    // About one protein in five stays unpaired, and next advances only when a pair is made, so no
    // target is used twice.
    for (const auto& entry : networks.proteins.nodesByName[0])
        if (rng() % 5 != 0) pairs.emplace_back(entry.first, targets[next++]);

    MeasureValues expected = byNames(links[0], links[1], pairs);
    MeasureValues values = AlignmentMeasures(networks.proteins).compute(networks.pairing(pairs), nullptr);
    // Guards against an empty comparison: with no conserved link the measures would agree on
    // zeros, and byNames() could divide 0 by 0 for ICS.
    EXPECT_GT(expected.ec, 0.0);
    EXPECT_DOUBLE_EQ(values.ec, expected.ec);
    EXPECT_DOUBLE_EQ(values.ics, expected.ics);
    EXPECT_DOUBLE_EQ(values.s3, expected.s3);
    EXPECT_DOUBLE_EQ(values.lccs, expected.lccs);
}

}  // namespace
