// The candidate lists of one pass over the graphlet scores against a full
// sort of every variable node's reference nodes, on the caller and with the
// variable nodes shared out among workers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "precalc/PairCandidates.h"
#include "support/PreparedNetworks.h"
#include "threads/ThreadPool.h"

namespace {

// One shape of the two networks. With sharedNames both groups take the prefix "a", so equal names
// lead to prematched nodes; otherwise the prefixes differ and there are none.
struct CandidateCase {
    const char* name;
    unsigned variables, references, chordStep;
    bool signatures, sharedNames;
};

// Ring networks with chords have few distinct degrees, so the scores tie
// everywhere; signatures of a few counts tie as well.
std::string fewCountSignatures(const std::string& prefix, unsigned count) {
    std::string text;
    // Nodes whose k is equal modulo 4 get the same counts, so with 45 references each signature
    // occurs at least 11 times.
    for (unsigned k = 0; k < count; ++k)
        text += uniformSignature(prefix + std::to_string(k), k % 4);
    return text;
}

TEST(PairCandidatesTest, OnePassListsTheBestOfAFullSort) {
    const CandidateCase cases[] = {
        {"degrees, more references than listed", 20, 50, 3, false, false},
        {"more reference rows than the pass takes at a time", 30, 200, 7, false, false},
        {"degrees, fewer references than listed", 12, 9, 0, false, false},
        {"signatures", 15, 45, 0, true, false},
        {"prematched", 20, 50, 5, false, true},
    };
    ThreadPool pool;
    ASSERT_TRUE(pool.start(2));
    for (const CandidateCase& c : cases) {
        for (ThreadPool* workers : {static_cast<ThreadPool*>(nullptr), &pool}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(workers ? "two workers" : "no pool");
            const std::string variablePrefix = "a", referencePrefix = c.sharedNames ? "a" : "b";
            testsupport::ScopedTempDir dir;
            PreparedNetworks nets;
            nets.addSif(0, ringSif(variablePrefix, c.variables, c.chordStep));
            nets.addSif(1, ringSif(referencePrefix, c.references, c.chordStep + 1));
            if (c.signatures) {
                nets.addSignatures(0, fewCountSignatures(variablePrefix, c.variables));
                nets.addSignatures(1, fewCountSignatures(referencePrefix, c.references));
            }
            // With a budget of 0 no score table is kept, so the scores are computed when asked
            // for. It has to be set before the precalculation runs.
            nets.data.setPairCacheBudget(0);
            ASSERT_TRUE(nets.prepareAndPrecalc(workers));
            const DataHolder& data = nets.data;
            const PairCandidates& candidates = data.graphletCandidates();
            const uint32_t firstFree = data.firstNotPrematched();
            EXPECT_EQ(c.sharedNames, firstFree > 0);
            for (uint32_t varId = 1; varId <= c.variables; ++varId) {
                SCOPED_TRACE(varId);
                struct Entry {
                    double value;
                    uint32_t refId;
                };
                std::vector<Entry> eligible;
                // Prematched references hold the ids 1 to firstFree and are no candidates. If
                // firstFree is 20, the first one considered is 21; if it is 0, all are.
                for (uint32_t refId = firstFree + 1; refId <= c.references; ++refId) {
                    const double value = data.pairScores().graphlet(varId, refId);
                    // A score above 1.0 is neither listed nor counted when complete() is checked
                    // below.
                    if (value <= 1.0)
                        eligible.push_back({value, refId});
                }
                // Among equal scores the higher id comes first: 0.2 at ids 7 and 9 gives 9, 7.
                // Without this second key the order of ties would be unspecified, as std::sort is
                // not stable, and so would the choice of ids that survive the cut at kPerNode.
                std::sort(eligible.begin(), eligible.end(), [](const Entry& a, const Entry& b) {
                    return a.value < b.value || (a.value == b.value && a.refId > b.refId);
                });
                const size_t listed = std::min<size_t>(eligible.size(), PairCandidates::kPerNode);
                std::vector<uint32_t> expected;
                for (size_t k = 0; k < listed; ++k)
                    expected.push_back(eligible[k].refId);
                EXPECT_EQ(std::vector<uint32_t>(candidates.begin(varId), candidates.end(varId)), expected);
                // A list is complete when nothing eligible was cut off: still true at exactly
                // kPerNode references, false from one more.
                EXPECT_EQ(candidates.complete(varId), eligible.size() <= PairCandidates::kPerNode);
            }
        }
    }
}

}  // namespace
