/*
 * Generates seeded random networks, settings and arrangements, and works out by plain means the
 * costs that the tests expect. A trial's seed starts one generator from which both networks are
 * drawn first, so both loaders build the same networks for the same trial; similarities are drawn
 * after them. Settings are written before the fixture loads, since loading applies them. The
 * forEach functions wrap this loading around a test body, and randomSwaps then drives moves on the
 * loaded data.
 */
#include "RandomAlignment.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "input/ProteinNode.h"
#include "measures/AlignmentMeasures.h"
#include "agent/Agent.h"

RandomNetwork randomNetwork(std::mt19937& rng, unsigned group, bool directed, bool large) {
    std::vector<std::string> names;
    const unsigned shared = rng() % 4;
    // Gives 2 to 6 own names, or 66 to 73 in a large network, which passes 64 nodes even without
    // shared names. At least two nodes always exist, which the linking of lone nodes below relies
    // on.
    const unsigned own = large ? 66 + rng() % 8 : 2 + rng() % 5;
    const unsigned linkPercent = large ? 6 : 35;
    for (unsigned k = 0; k < shared; ++k)
        names.push_back("S" + std::to_string(k));
    for (unsigned k = 0; k < own; ++k)
        names.push_back("G" + std::to_string(group) + "N" + std::to_string(k));

    RandomNetwork network;
    std::vector<unsigned> degree(names.size(), 0);
    // Kind 0 is an undirected link and goes into the edge set in both directions; kinds 1 and 2
    // are directed, 2 with its ends exchanged. The text and the edge set are written together so
    // that they describe the same network.
    auto link = [&](unsigned from, unsigned to) {
        const unsigned kind = directed ? rng() % 3 : 0;
        if (kind == 2)
            std::swap(from, to);
        const char* type = kind == 0 ? "u" : "d";
        network.sif += names[from] + " " + type + " " + names[to] + "\n";
        network.edges.insert({names[from], names[to]});
        if (kind == 0)
            network.edges.insert({names[to], names[from]});
        ++degree[from];
        ++degree[to];
    };
    for (unsigned i = 0; i < names.size(); ++i)
        for (unsigned j = i + 1; j < names.size(); ++j)
            if (rng() % 100 < linkPercent)
                link(i, j);
    // A SIF line names its nodes through a link, so a node without one would be absent from the
    // text. The offset 1 + rng() % (n - 1) never leads back to i: with n = 4 and i = 2 it gives 3,
    // 0 or 1.
    for (unsigned i = 0; i < names.size(); ++i)
        if (degree[i] == 0)
            link(i, (i + 1 + rng() % (names.size() - 1)) % names.size());
    return network;
}

NodeMapping shuffled(const DataHolder& data, std::mt19937& rng) {
    NodeMapping mapping = data.varMapping();
    std::vector<unsigned> order(mapping.size());
    for (unsigned p = 0; p < order.size(); ++p)
        order[p] = p;
    // Only the tail is shuffled, so prematched positions keep their own index in order. How
    // std::shuffle draws from rng is up to the standard library, so a seed repeats an arrangement
    // only with the same one.
    std::shuffle(order.begin() + data.firstNotPrematched(), order.end(), rng);
    for (unsigned p = 0; p < order.size(); ++p)
        mapping.ids[p] = data.varMapping().ids[order[p]];
    return mapping;
}

std::vector<Trial> trials() {
    std::vector<Trial> all;
    // Seeds 1 to 8 run through all eight combinations of direction, prematching and variable
    // group, and the pattern repeats, so seeds 1 to 40 cover each five times. Seeds 41 to 44 are
    // the large networks.
    for (unsigned seed = 1; seed <= 44; ++seed)
        all.push_back({seed, seed % 2 == 0, seed % 4 < 2, seed % 8 < 4 ? 0u : 1u, seed > 40});
    return all;
}

namespace {

// Both groups' random networks for the trial, with its prematching and variable group set.
std::pair<RandomNetwork, RandomNetwork> trialNetworks(std::mt19937& rng, const Trial& trial,
                                                      AlignmentFixture& fixture, EdgeSet edges[2]) {
    // Both calls draw from the same rng, so their order is part of what a seed means.
    RandomNetwork group0 = randomNetwork(rng, 0, trial.directed, trial.large);
    RandomNetwork group1 = randomNetwork(rng, 1, trial.directed, trial.large);
    edges[0] = group0.edges;
    edges[1] = group1.edges;
    fixture.settings.matchSameNames = trial.prematch;
    fixture.settings.varGroup = trial.varGroup;
    return {std::move(group0), std::move(group1)};
}

// Gives every score term a weight of its own, so that each one shows in a cost.
void weighEveryTerm(UserSettings& s) {
    s.weightPairsum = 1.0;
    s.weightGraphlets = 0.5;
    s.weightNodeDist = 0.25;
    s.pairWeightNodeDist = 0.5;
    s.edgeSubstitutedGEDScore = 0.125;
    s.nodeAddedGEDScore = 0.375;
    s.nodeRemovedGEDScore = 0.625;
}

}  // namespace

bool loadTrial(const Trial& trial, AlignmentFixture& fixture, EdgeSet edges[2], bool everyTerm) {
    std::mt19937 rng(trial.seed);
    const auto groups = trialNetworks(rng, trial, fixture, edges);
    if (everyTerm) weighEveryTerm(fixture.settings);
    return fixture.load(groups.first.sif, groups.second.sif);
}


std::vector<ObjectiveCase> objectiveCases() {
    return {{OBJECTIVE_GED, 0.4, true, false}, {OBJECTIVE_GED, 0.4, true, true}, {OBJECTIVE_EC, -1.0, false, false},
            {OBJECTIVE_EC, -1.0, true, true},  {OBJECTIVE_S3, -1.0, false, false}, {OBJECTIVE_S3, 0.25, true, true},
            {OBJECTIVE_S3, 1.0, true, false}};
}

namespace {

std::set<std::string> namesOf(const EdgeSet& edges) {
    std::set<std::string> names;
    for (const auto& edge : edges) {
        names.insert(edge.first);
        names.insert(edge.second);
    }
    return names;
}

}  // namespace

bool loadObjectiveTrial(const Trial& trial, const ObjectiveCase& objective, AlignmentFixture& fixture,
                        EdgeSet edges[2], SimilarityMap& similarity) {
    std::mt19937 rng(trial.seed);
    const auto groups = trialNetworks(rng, trial, fixture, edges);
    UserSettings& s = fixture.settings;
    s.objective = objective.objective;
    s.objectiveGiven = true;
    // A negative share means not given: -1.0 leaves the flag false and stores 0.0.
    s.seqWeightGiven = objective.seqWeight >= 0.0;
    s.seqWeight = std::max(objective.seqWeight, 0.0);
    if (objective.everyTerm) weighEveryTerm(s);
    // Emptied so that the map describes this trial alone. The fallback line written for an empty
    // text has the value 0, which is what an unlisted pair counts as, so it needs no entry.
    similarity.clear();
    std::string text;
    if (objective.similarities) {
        for (const std::string& first : namesOf(edges[0]))
            for (const std::string& second : namesOf(edges[1]))
                if (rng() % 3 == 0) {
                    // One of 0, 0.25, 0.5, 0.75 and 1, which std::to_string writes without loss,
                    // so the file and the map hold equal values.
                    const double value = (rng() % 5) / 4.0;
                    similarity[{first, second}] = value;
                    text += first + " " + second + " " + std::to_string(value) + "\n";
                }
        // The file must list something for the run to read it.
        if (text.empty())
            text = *namesOf(edges[0]).begin() + " " + *namesOf(edges[1]).begin() + " 0\n";
    }
    return fixture.load(groups.first.sif, groups.second.sif, "", text);
}

double expectedObjectiveCost(AlignmentFixture& fixture, const SimilarityMap& similarity, const NodeMapping& mapping) {
    UserSettings& s = fixture.settings;
    // Kept because the GED branch sets the share to 0 while it scores the agent, and puts this
    // value back afterwards.
    const double weight = s.objectiveSeqWeight;
    double topology;
    if (s.objective == OBJECTIVE_GED) {
        // The final score of the configuration keys, as an agent gives it without a share.
        s.objectiveSeqWeight = 0.0;
        topology = Agent(fixture.data, mapping).getFinalScore();
        s.objectiveSeqWeight = weight;
    } else {
        // pairing[group-0 id] = group-1 id
        IdPairing pairing(fixture.proteins.nodesById[0].size() + 1, 0);
        for (size_t p = 0; p < mapping.size(); ++p) {
            const uint32_t var = mapping.ids[p], ref = fixture.data.refMapping().ids[p];
            // The key is the group-0 id whichever group varies: with varGroup 1, variable id 3
            // opposite reference id 2 gives pairing[2] = 3. Nodes without a partner keep 0.
            if (var != 0 && ref != 0)
                pairing[s.varGroup == 0 ? var : ref] = s.varGroup == 0 ? ref : var;
        }
        const MeasureValues values = AlignmentMeasures(fixture.proteins).compute(pairing, nullptr);
        topology = 1.0 - (s.objective == OBJECTIVE_EC ? values.ec : values.s3);
    }
    if (weight == 0.0)
        return topology;
    const unsigned v = s.varGroup;
    double sum = 0.0;
    for (size_t p = 0; p < mapping.size(); ++p) {
        const ProteinNode* var = fixture.data.nodeOf(v, mapping.ids[p]);
        const ProteinNode* ref = fixture.data.nodeOf(1 - v, fixture.data.refMapping().ids[p]);
        if (!var || !ref)
            continue;
        const std::string& varName = var->proto->name;
        const std::string& refName = ref->proto->name;
        // The map's keys have the group-0 name first, so the names change places when group 1 is
        // the variable one.
        auto found = similarity.find(v == 0 ? std::make_pair(varName, refName) : std::make_pair(refName, varName));
        if (found != similarity.end())
            sum += found->second;
    }
    const unsigned g1 = AlignmentMeasures(fixture.proteins).smallerGroup();
    const double proteins = double(fixture.proteins.nodesById[g1].size());
    // The sum is divided by all proteins of the smaller group, so an unpaired one costs as much as
    // a pair with similarity 0. With weight 0.4, topology 0.5 and a sum of 2 over 5 proteins, the
    // cost is 0.6 * 0.5 + 0.4 * 0.6 = 0.54.
    return (1.0 - weight) * topology + weight * (1.0 - sum / proteins);
}

bool everyG1ProteinPaired(const AlignmentFixture& fixture, const NodeMapping& mapping) {
    const unsigned g1 = AlignmentMeasures(fixture.proteins).smallerGroup();
    const bool g1IsVariable = g1 == fixture.settings.varGroup;
    for (size_t p = 0; p < mapping.size(); ++p) {
        const bool hasVar = mapping.ids[p] != 0, hasRef = fixture.data.refMapping().ids[p] != 0;
        // Only a G1 node opposite an empty place counts against the mapping; positions empty on
        // both sides and lone nodes of the other group pass.
        if (g1IsVariable ? hasVar && !hasRef : hasRef && !hasVar)
            return false;
    }
    return true;
}

void forEachTrial(const std::function<void(const Trial&, AlignmentFixture&, bool everyTerm)>& body) {
    for (bool everyTerm : {false, true}) {
        for (const Trial& trial : trials()) {
            SCOPED_TRACE(testing::Message() << "seed " << trial.seed << (everyTerm ? ", every term" : ", GED only"));
            AlignmentFixture fixture;
            EdgeSet edges[2];
            ASSERT_TRUE(loadTrial(trial, fixture, edges, everyTerm));
            body(trial, fixture, everyTerm);
            // A failed ASSERT in body returns only from body, so the loop has to look for it and
            // stop itself.
            if (testing::Test::HasFatalFailure()) return;
        }
    }
}

void forEachTrialUnder(const ObjectiveCase& objective, const ObjectiveTrialBody& body) {
    for (const Trial& trial : trials()) {
        SCOPED_TRACE(testing::Message() << "seed " << trial.seed << ", objective " << objectiveName(objective.objective)
                                        << ", weight " << objective.seqWeight << (objective.everyTerm ? ", every term" : ""));
        AlignmentFixture fixture;
        EdgeSet edges[2];
        SimilarityMap similarity;
        ASSERT_TRUE(loadObjectiveTrial(trial, objective, fixture, edges, similarity));
        body(trial, objective, fixture, similarity);
        if (testing::Test::HasFatalFailure()) return;
    }
}

void forEachObjectiveTrial(const ObjectiveTrialBody& body) {
    for (const ObjectiveCase& objective : objectiveCases()) {
        forEachTrialUnder(objective, body);
        if (testing::Test::HasFatalFailure()) return;
    }
}

std::string objectiveCaseName(const ObjectiveCase& objective) {
    // Test names take only letters, digits and underscores, so the weight is written in
    // hundredths, 0.25 as 25, and a negative one as a word.
    std::string weight = objective.seqWeight < 0 ? "default" : std::to_string(int(objective.seqWeight * 100));
    return std::string(objectiveName(objective.objective)) + "_weight_" + weight +
           (objective.similarities ? "_similarities" : "") + (objective.everyTerm ? "_every_term" : "");
}

unsigned freePositions(const DataHolder& data) {
    return unsigned(data.varMapping().size()) - data.firstNotPrematched();
}

void randomSwaps(const DataHolder& data, std::mt19937& rng, unsigned steps,
                 const std::function<bool(unsigned i, unsigned j, unsigned step)>& evaluate,
                 const std::function<void(unsigned step)>& commit) {
    const unsigned first = data.firstNotPrematched();
    const unsigned free = freePositions(data);
    for (unsigned step = 0; step < steps; ++step) {
        const unsigned i = first + rng() % free;
        // Steps 1 to free - 1 places on from i, wrapping round, so j differs from i: with first 2,
        // free 5 and i 4, j is 5, 6, 2 or 3.
        const unsigned j = first + (i - first + 1 + rng() % (free - 1)) % free;
        const bool evaluated = evaluate(i, j, step);
        if (testing::Test::HasFailure()) return;
        // The coin is drawn only after an evaluated move, so a move passed over takes no further
        // number from rng.
        if (!evaluated || rng() % 2) continue;
        // commit gets no positions, so the caller has to keep i and j from the evaluate call just
        // before.
        commit(step);
        if (testing::Test::HasFailure()) return;
    }
}

testing::AssertionResult closeTo(double value, double expected) {
    // The floor of 1e-3 keeps the tolerance from shrinking to nothing: 200 allows 2e-7, while 0
    // allows 1e-12. A NaN on either side makes the comparison false and so fails.
    if (std::fabs(value - expected) <= 1e-9 * std::fmax(std::fabs(expected), 1e-3))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << value << " vs " << expected;
}
