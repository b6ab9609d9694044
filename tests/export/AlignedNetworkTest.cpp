// The aligned network on hand-worked directed networks, its network labels,
// and its conserved links against the measures on random alignments.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "export/AlignedNetwork.h"
#include "input/NodePrototype.h"
#include "input/ProteinHolder.h"
#include "measures/AlignmentMeasures.h"
#include "settings/UserSettings.h"
#include "support/PreparedNetworks.h"
#include "support/TestSupport.h"

namespace {

// Two SIF networks read as directed and prepared without prematching.
class Networks : public PreparedNetworks {
public:
    // The order matters: the settings and group names must stand before prepare() runs. Matching
    // of same names is off, so that a name found in both networks, such as s, is paired just where
    // a test's own pairing says so.
    Networks(const std::string& sif0, const std::string& sif1, const std::string& name0 = "A",
             const std::string& name1 = "B") {
        settings.matchSameNames = 0;
        proteins.SetGroupNames(name0, name1);
        addSif(0, sif0);
        addSif(1, sif1);
        ok = prepare();
    }

    // "a x b y": a paired with x, b with y.
    IdPairing pairing(const std::vector<std::pair<std::string, std::string>>& pairs) const {
        // Ids start at 1, so the vector has one slot more than there are proteins, and a partner
        // of 0 means unaligned. A misspelt name makes at() throw instead of leaving a protein
        // silently unpaired.
        IdPairing result(proteins.nodesById[0].size() + 1, 0);
        for (const auto& pair : pairs)
            result[proteins.nodesByName[0].at(pair.first)->id] = proteins.nodesByName[1].at(pair.second)->id;
        return result;
    }

    // The inputs are written here, as the constructor runs.
    testsupport::ScopedTempDir dir;
};

// "<source id> <kind> <target id> <direction 0> <direction 1>" per edge.
std::vector<std::string> edgeLines(const AlignedNetwork& network) {
    // A network without the link gives an empty direction, so "forward/" is a link of the first
    // network alone and "/forward" one of the second alone.
    std::vector<std::string> lines;
    for (const AlignedEdge& edge : network.edges())
        lines.push_back(network.nodes()[edge.source].id + " " + network.kind(edge) + " " +
                        network.nodes()[edge.target].id + " " + AlignedNetwork::directionName(edge.direction[0]) +
                        "/" + AlignedNetwork::directionName(edge.direction[1]));
    return lines;
}

std::vector<std::string> nodeIds(const AlignedNetwork& network) {
    std::vector<std::string> ids;
    for (const AlignedNode& node : network.nodes()) ids.push_back(node.id);
    return ids;
}

}  // namespace

TEST(AlignedNetwork, PairsAndUnalignedProteinsBecomeNodesLinkedWithTheirDirections) {
    // A: s -> t, t <-> u, s -> u.   B: v -> s, v <-> w, w -> x.
    Networks networks("s d t\nt d u\nu d t\ns d u\n", "v d s\nv d w\nw d v\nw d x\n");
    ASSERT_TRUE(networks.ok);
    const AlignedNetwork network(networks.proteins, networks.pairing({{"s", "s"}, {"t", "v"}, {"u", "w"}}), {});

    EXPECT_EQ(nodeIds(network), (std::vector<std::string>{"A:s|B:s", "A:t|B:v", "A:u|B:w", "B:x"}));
    // Directions are told from the edge's source node. A has s -> t, which is forward, while B has
    // v -> s, which runs from the target's protein to the source's and is backward; the edge is
    // conserved although the two disagree. s -> u has no link between s and w in B to match it, so
    // it is only-A.
    EXPECT_EQ(edgeLines(network), (std::vector<std::string>{
                                      "A:s|B:s conserved A:t|B:v forward/backward",
                                      "A:s|B:s only-A A:u|B:w forward/",
                                      "A:t|B:v conserved A:u|B:w both/both",
                                      "A:u|B:w only-B B:x /forward",
                                  }));
    EXPECT_TRUE(network.directed());
    EXPECT_FALSE(network.hasSimilarity());

    const AlignedNode& unaligned = network.nodes()[3];
    EXPECT_EQ(network.value(unaligned, AlignedAttribute::kNetwork), "B");
    EXPECT_EQ(network.value(unaligned, AlignedAttribute::kProtein), "x");
    // An attribute that does not apply to a node is empty: the unaligned x has no protein1, and
    // the pair below has no network.
    EXPECT_EQ(network.value(unaligned, AlignedAttribute::kProtein1), "");
    const AlignedNode& pair = network.nodes()[1];
    EXPECT_EQ(network.value(pair, AlignedAttribute::kProtein1), "t");
    EXPECT_EQ(network.value(pair, AlignedAttribute::kProtein2), "v");
    EXPECT_EQ(network.value(pair, AlignedAttribute::kPrematched), "false");
    EXPECT_EQ(network.value(pair, AlignedAttribute::kNetwork), "");
}

TEST(AlignedNetwork, SaysNoDirectionsWhenEveryLinkGoesBothWays) {
    Networks networks("a d b\nb d a\n", "x d y\ny d x\n");
    ASSERT_TRUE(networks.ok);
    // The 0.5 in slot 1 comes back as the similarity of the pair. A list that is not empty is what
    // turns the attribute on; the test above passes an empty one and has none.
    const AlignedNetwork network(networks.proteins, networks.pairing({{"a", "x"}}), {0.0, 0.5});
    EXPECT_FALSE(network.directed());
    std::vector<std::string> names;
    for (const AlignedAttribute& attribute : network.edgeAttributes()) names.push_back(attribute.name);
    EXPECT_EQ(names, std::vector<std::string>{"kind"});
    EXPECT_TRUE(network.hasSimilarity());
    EXPECT_EQ(network.value(network.nodes()[0], AlignedAttribute::kSimilarity), "0.5");
}

TEST(AlignedNetwork, LabelsNetworksByGroupNamesUnlessIdsWouldBeAmbiguous) {
    struct Case {
        std::string name0, name1;
        std::string label0, label1;
    };
    // An id is the label, a colon and the protein, with a bar between the halves of a pair, so a
    // label holding one of these signs could make two ids alike: protein p of "Y:0" and protein
    // 0:p of "Y" would both be Y:0:p. In such cases both labels fall back to 1 and 2, not just the
    // offending one. A blank does no harm.
    const Case cases[] = {
        {"yeast", "human", "yeast", "human"},
        {"S cer", "H sap", "S cer", "H sap"},
        {"Y", "Y", "1", "2"},  // the same protein name in both would give one id twice
        {"Y:0", "Y", "1", "2"},
        {"Y", "H|1", "1", "2"},
        {"Y\t0", "H", "1", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name0 + " / " + c.name1);
        Networks networks("p d q\n", "p d r\n", c.name0, c.name1);
        ASSERT_TRUE(networks.ok);
        const AlignedNetwork network(networks.proteins, networks.pairing({}), {});
        EXPECT_EQ(network.networkLabel(0), c.label0);
        EXPECT_EQ(network.networkLabel(1), c.label1);
        const std::vector<std::string> ids = nodeIds(network);
        // Nothing is paired, so p and q of the first network and p and r of the second make four
        // nodes, and the shared name p must still give two ids.
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 4u);
        EXPECT_EQ(ids[0], c.label0 + ":p");
    }
}

// Every protein sits in one node, the links of each network are its edges'
// links, and the conserved edges are the conserved links the measures count.
TEST(AlignedNetwork, ConservedEdgesAreTheMeasuresConservedLinks) {
    // A fixed seed makes a failing trial repeatable.
    std::mt19937 random(26);
    auto randomSif = [&random](const char* prefix, unsigned proteins, unsigned links) {
        std::string text;
        for (unsigned k = 0; k < proteins; ++k)  // a ring keeps every protein in the network
            text += prefix + std::to_string(k) + " d " + prefix + std::to_string((k + 1) % proteins) + "\n";
        std::uniform_int_distribution<unsigned> pick(0, proteins - 1);
        for (unsigned k = 0; k < links; ++k) {
            // Self links are skipped here, but a drawn link may repeat one already in the text or
            // run against it. The link totals are therefore taken from the prepared networks
            // below, not from the 60 and 90 draws.
            unsigned a = pick(random), b = pick(random);
            if (a != b) text += prefix + std::to_string(a) + " d " + prefix + std::to_string(b) + "\n";
        }
        return text;
    };
    Networks networks(randomSif("a", 30, 60), randomSif("b", 40, 90));
    ASSERT_TRUE(networks.ok);
    const AlignmentMeasures measures(networks.proteins);
    // The pairing is indexed by the proteins of group 0, and the last check takes ec as a share of
    // that group's links, so group 0 has to be the smaller one.
    ASSERT_EQ(measures.smallerGroup(), 0u);
    // Each link stands in the adjacency of both its ends, so these sums are twice the number of
    // links and are halved where they are used.
    uint64_t links[2] = {0, 0};
    for (unsigned group = 0; group < 2; ++group)
        for (const ProteinNode* protein : networks.proteins.nodesById[group]) links[group] += protein->adjacent.size();

    for (unsigned trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        // Slot 0 stays in place while ids 1 to 40 are shuffled, so the first 30 slots hold
        // distinct partners and no protein of B is used twice.
        std::vector<uint32_t> partners(41);
        for (uint32_t k = 0; k < partners.size(); ++k) partners[k] = k;
        std::shuffle(partners.begin() + 1, partners.end(), random);
        IdPairing pairing(31, 0);
        // The share of aligned proteins grows with the trials: trial 0 drops partners 31 to 40,
        // trial 5 drops 36 to 40, and from trial 10 on all 30 proteins are paired.
        for (uint32_t id = 1; id <= 30; ++id) pairing[id] = partners[id] <= 30 + trial ? partners[id] : 0;

        const AlignedNetwork network(networks.proteins, pairing, {});
        uint64_t paired = 0, conserved = 0, only[2] = {0, 0};
        for (uint32_t id = 1; id <= 30; ++id) paired += pairing[id] != 0;
        for (const AlignedEdge& edge : network.edges()) {
            // An edge that is not conserved has a link in one network, and a nonzero first
            // direction says it is the first.
            if (network.kind(edge) == "conserved") ++conserved;
            else ++only[edge.direction[0] != 0 ? 0 : 1];
        }
        // Each pair merges two of the 70 proteins into one node.
        EXPECT_EQ(network.nodes().size(), 30 + 40 - paired);
        EXPECT_EQ(conserved + only[0], links[0] / 2);
        EXPECT_EQ(conserved + only[1], links[1] / 2);
        const double ec = measures.compute(pairing, nullptr).ec;
        EXPECT_NEAR(double(conserved), ec * double(links[0] / 2), 1e-9);
    }
}
