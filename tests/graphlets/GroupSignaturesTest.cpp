/*
 * Checks how a group's graphlet signatures are written, named and read back. Each test loads a
 * small SIF text into a new registry as group 1 and builds the signatures from it. The written
 * text is then compared line by line, the file name is compared across networks, or the text is
 * fed to the registry's own reader.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "graphlets/GroupSignatures.h"
#include "graphlets/OrbitCounter.h"
#include "input/ProteinHolder.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"

namespace {

class GroupSignaturesTest : public testing::Test {
protected:
    // A fresh registry holding the SIF text as group 1.
    ProteinHolder& load(const std::string& sif) {
        // Each load gets its own registry, so no links carry over from an earlier text. Growing
        // the vector moves only the pointers, so references returned before stay valid.
        holders.emplace_back(new ProteinHolder(settings));
        testsupport::writeFile("n.sif", sif);
        testing::internal::CaptureStdout();
        holders.back()->ReadNetworkSIF("n.sif", 1);
        testing::internal::GetCapturedStdout();
        return *holders.back();
    }

    testsupport::ScopedTempDir dir;
    UserSettings settings;
    // Declared after settings, so the registries are destroyed before the settings they were
    // constructed with.
    std::vector<std::unique_ptr<ProteinHolder>> holders;
};

TEST_F(GroupSignaturesTest, CountsTheSimpleViewInNameOrder) {
    // b-a twice, one way only, and a self-loop: the view is the path a-b-c.
    ProteinHolder& proteins = load("b d a\na d b\nb u c\nc u c\n");
    const GroupSignatures signatures(proteins, 1);
    ASSERT_EQ(3u, signatures.graph().nodeCount());
    EXPECT_EQ(2u, signatures.graph().linkCount());
    std::ostringstream out;
    ASSERT_TRUE(signatures.write(out, OrbitCounter(signatures.graph()).count(nullptr)));
    std::string expected;
    // After the name come orbits 0, 1 and 2: links, times at the end of a three-node path, times
    // in its middle. b has two links and is the middle once, hence 2 0 1; three nodes in a path
    // leave the other orbits at 0.
    for (const char* line : {"a 1 1 0", "b 2 0 1", "c 1 1 0"}) {
        expected += line;
        for (unsigned k = 3; k < kOrbitCount; ++k) expected += " 0";
        expected += "\n";
    }
    EXPECT_EQ(expected, out.str());
}

TEST_F(GroupSignaturesTest, FileNameFollowsTheLinksOnly) {
    const std::string base = GroupSignatures(load("a u b\nb u c\n"), 1).fileName();
    EXPECT_EQ(0u, base.find("grsig-2-"));
    // The suffix has five characters, so its first occurrence must also be the end of the name.
    EXPECT_EQ(base.size() - 5, base.find(".sigs"));
    struct Case {
        const char* name;
        const char* sif;
        bool same;
    };
    const Case cases[] = {
        {"other order and direction", "c d b\nb u a\na u b\n", true},
        {"a link moved", "a u b\na u c\n", false},
        {"a name changed", "a u b\nb u d\n", false},
        {"a link added", "a u b\nb u c\nc u a\n", false},
        {"names run together differently", "ab u c\nb u c\n", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.same, GroupSignatures(load(row.sif), 1).fileName() == base);
    }
}

// Counts beyond 32 bits, up to the largest 64-bit one, read back unchanged.
TEST_F(GroupSignaturesTest, WrittenCountsReadBackBeyond32Bits) {
    ProteinHolder& proteins = load("a u b\n");
    const GroupSignatures signatures(proteins, 1);
    OrbitCounts counts(2);
    for (unsigned k = 0; k < kOrbitCount; ++k) {
        // A reader cutting to 32 bits would turn 2^32 + k into k. Each orbit gets a different
        // value, so a shifted column shows too.
        counts.row(0)[k] = (uint64_t(1) << 32) + k;
        counts.row(1)[k] = ~uint64_t(0) - k;
    }
    std::ostringstream out;
    ASSERT_TRUE(signatures.write(out, counts));
    testsupport::writeFile("n.sigs", out.str());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(proteins.ReadGraphletSigs("n.sigs", 1));
    EXPECT_EQ("ReadGraphletSigs: n.sigs -> 2\n", testing::internal::GetCapturedStdout());
    for (unsigned k = 0; k < kOrbitCount; ++k) {
        EXPECT_EQ(counts.row(0)[k], proteins.protos[1].at("a")->graphletCounts[k]);
        EXPECT_EQ(counts.row(1)[k], proteins.protos[1].at("b")->graphletCounts[k]);
    }
}

}  // namespace
