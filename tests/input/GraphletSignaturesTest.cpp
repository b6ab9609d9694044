/*
 * Feeds small signature files to ReadGraphletSigs and checks the result, both output streams and
 * what the prototypes hold afterwards. Signatures live in protos, one map per group keyed by
 * protein name, so they can be read before or after the network that brings the nodes. The last
 * test takes both orders through Prepare, which turns the counts into logarithms.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputFixture.h"

using testsupport::writeFile;

namespace {

// A signature line: the name, then counts first, first + 1, ...
std::string signature(const std::string& name, unsigned numbers, unsigned first = 0) {
    // With a shifted start the origin of a stored count can be told: signature("A", 3, 5) gives "A
    // 5 6 7" and a line feed.
    std::string line = name;
    for (unsigned k = 0; k < numbers; ++k) line += " " + std::to_string(first + k);
    return line + "\n";
}

class GraphletSignatures : public InputFixture {};

TEST_F(GraphletSignatures, Lines) {
    struct Case {
        const char* name;
        std::string content;
        // Kept apart from stored because a file can fail after a good line: 73 counts for A
        // followed by a line of blanks returns false, yet A keeps its signature.
        bool result;
        bool stored;  // A ends with a signature
        const char* output;
        const char* errors;
    };
    // A signature is 73 counts, index 0 to 72, so 72 counts fail at index 72 while a 74th only
    // draws a message. Bad numbers are reported on stderr, wrong line lengths on stdout. Line
    // numbers include blank lines, and a duplicate is still parsed in full, so a short one fails
    // the file although its counts would be ignored.
    const Case cases[] = {
        {"73 counts", signature("A", 73), true, true, "ReadGraphletSigs: f.sigs -> 1\n", ""},
        {"74 counts", signature("A", 74), true, true,
         "ReadGraphletSigs(f.sigs) Line 1: Excess data at end of line\nReadGraphletSigs: f.sigs -> 1\n", ""},
        {"72 counts", signature("A", 72), false, false, "ReadGraphletSigs(f.sigs) Line 1: Expected more data at index 72\n",
         ""},
        {"not a number", "A x\n", false, false, "",
         "ReadGraphletSigs: f.sigs:1: count 0 of A is 'x': not a whole number (counts are whole numbers from 0 to "
         "18446744073709551615)\n"},
        {"a fraction", "A 1 2.5\n", false, false, "",
         "ReadGraphletSigs: f.sigs:1: count 1 of A is '2.5': not a whole number (counts are whole numbers from 0 to "
         "18446744073709551615)\n"},
        {"negative", "A 1 -1\n", false, false, "",
         "ReadGraphletSigs: f.sigs:1: count 1 of A is '-1': negative (counts are whole numbers from 0 to 18446744073709551615)\n"},
        {"beyond 64 bits", "A 18446744073709551616\n", false, false, "",
         "ReadGraphletSigs: f.sigs:1: count 0 of A is '18446744073709551616': too large (counts are whole numbers from 0 to "
         "18446744073709551615)\n"},
        {"blank lines counted", "\n\r\n" + signature("A", 3), false, false,
         "ReadGraphletSigs(f.sigs) Line 3: Expected more data at index 3\n", ""},
        {"blanks only", signature("A", 73) + " \t\n", false, true, "ReadGraphletSigs ERROR: name empty?!\n", ""},
        {"duplicate keeps the first", signature("A", 73) + "\r\n" + signature("A|x", 73, 5), true, true,
         "ReadGraphletSigs: Ignoring duplicate for A\nReadGraphletSigs: f.sigs -> 1\n", ""},
        {"malformed duplicate fails", signature("A", 73) + signature("A", 10), false, true,
         "ReadGraphletSigs: Ignoring duplicate for A\nReadGraphletSigs(f.sigs) Line 2: Expected more data at index 10\n",
         ""},
        {"byte-order mark skipped", "\xEF\xBB\xBF" + signature("A", 73), true, true, "ReadGraphletSigs: f.sigs -> 1\n",
         ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new holder for each row, since an A left over from the row before would turn the next
        // one into a duplicate.
        ProteinHolder holder(settings);
        writeFile("f.sigs", row.content);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(row.result, holder.ReadGraphletSigs("f.sigs", 1));
        EXPECT_EQ(row.errors, testing::internal::GetCapturedStderr());
        EXPECT_EQ(row.output, testing::internal::GetCapturedStdout());
        // Set even when the read fails, so a broken file cannot pass for a run without signatures.
        EXPECT_TRUE(holder.hasGraphlets);
        EXPECT_TRUE(holder.protos[0].empty());
        // The name is registered even if its counts turn out bad; only hasSignature tells whether
        // they were accepted.
        const NodePrototype* proto = holder.protos[1].count("A") ? holder.protos[1].at("A") : nullptr;
        ASSERT_NE(nullptr, proto);
        EXPECT_EQ(row.stored, proto->hasSignature);
        if (row.stored) {
            // Counts equal to their index prove that the first signature was kept: the duplicate
            // starting at 5 would leave 5 here and 77 at index 72.
            EXPECT_EQ(0u, proto->graphletCounts[0]);
            EXPECT_EQ(72u, proto->graphletCounts[72]);
        }
    }
}

TEST_F(GraphletSignatures, SecondFileRepeatingAProteinAddsNothing) {
    writeFile("a.sigs", signature("A", 73) + signature("B", 73));
    writeFile("b.sigs", signature("B", 73, 9));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(proteins.ReadGraphletSigs("a.sigs", 0));
    EXPECT_TRUE(proteins.ReadGraphletSigs("b.sigs", 0));
    EXPECT_EQ("ReadGraphletSigs: a.sigs -> 2\nReadGraphletSigs: Ignoring duplicate for B\nReadGraphletSigs: b.sigs -> 0\n",
              testing::internal::GetCapturedStdout());
    // Still the 0 from a.sigs; the line in b.sigs would have stored 9.
    EXPECT_EQ(0u, proteins.protos[0].at("B")->graphletCounts[0]);
}

TEST_F(GraphletSignatures, MissingFileStillRequiresSignatures) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(proteins.ReadGraphletSigs("none.sigs", 0));
    EXPECT_EQ("ReadGraphletSigs ERROR: File not found: none.sigs\n", testing::internal::GetCapturedStdout());
    EXPECT_TRUE(proteins.hasGraphlets);
}

TEST_F(GraphletSignatures, SignatureReadFirstBindsToTheLaterNode) {
    // 4294967295 is the largest 32-bit value. The logs are taken of count + 1, so a 32-bit sum
    // would wrap to 0, while the expected result is log(4294967296).
    std::string counts = "A 0 4294967295";
    for (unsigned k = 2; k < 73; ++k) counts += " 1";
    writeFile("f.sigs", counts + "\n" + signature("B", 73));
    writeFile("f.sif", "A d B\n");
    writeFile("g.sif", "X d Y\n");
    writeFile("g.sigs", signature("X", 73) + signature("Y", 73));
    testing::internal::CaptureStdout();
    // Group 0 gets its signatures before its network and group 1 after it; Prepare must accept
    // both orders. Group 1 needs signatures at all because group 0 has them.
    ASSERT_TRUE(proteins.ReadGraphletSigs("f.sigs", 0));
    ASSERT_TRUE(proteins.ReadNetworkSIF("f.sif", 0));
    ASSERT_TRUE(proteins.ReadNetworkSIF("g.sif", 1));
    ASSERT_TRUE(proteins.ReadGraphletSigs("g.sigs", 1));
    ASSERT_TRUE(proteins.Prepare());
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("Precalculating graphlet logs...\n"));

    const NodePrototype* proto = proteins.Get(0, "A", false)->proto;
    // The node shares the prototype that the signature file created, so nothing has to be copied
    // over when the network arrives later.
    EXPECT_EQ(proteins.protos[0].at("A"), proto);
    // Count 0 gives log(0 + 1) = 0, and the counts of 1 give log(2).
    EXPECT_EQ(0.0, proto->graphletLogs[0]);
    EXPECT_DOUBLE_EQ(std::log(4294967296.0), proto->graphletLogs[1]);
    EXPECT_DOUBLE_EQ(std::log(2.0), proto->graphletLogs[2]);
}

}  // namespace
