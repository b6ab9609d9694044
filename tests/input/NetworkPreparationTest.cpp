/*
 * Runs Prepare on small networks and checks its messages, the values it derives and the inputs it
 * refuses. Signatures or BLAST data, where a case has them, are read first, then both networks,
 * then Prepare checks that they fit together. A refusal comes with a false result and messages on
 * stdout, which the tests compare as a whole or by their end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "InputFixture.h"

using testsupport::writeFile;

namespace {

// Builds one line per name with 73 counts of 1, a complete signature; the values do not matter to
// these tests.
std::string signatures(std::initializer_list<const char*> names) {
    std::string text;
    for (const char* name : names) {
        text += name;
        for (unsigned k = 0; k < 73; ++k) text += " 1";
        text += "\n";
    }
    return text;
}

class NetworkPreparation : public InputFixture {
protected:
    // Loads the SIF texts into the registry and prepares it; Prepare's
    // output goes to output.
    bool prepare(ProteinHolder& holder, const std::string& sif0, const std::string& sif1) {
        // loadSif captures stdout itself, and GoogleTest allows one capture at a time, so
        // Prepare's capture can start only after both loads.
        loadSif(holder, "g0.sif", 0, sif0);
        loadSif(holder, "g1.sif", 1, sif1);
        testing::internal::CaptureStdout();
        bool result = holder.Prepare();
        output = testing::internal::GetCapturedStdout();
        return result;
    }

    std::string output;
};

TEST_F(NetworkPreparation, EmptyNetworkStopsEarly) {
    EXPECT_FALSE(prepare(proteins, "A d B\n", ""));
    EXPECT_EQ("Group sizes: {name->Node} = [2, 0]\n"
              "ERROR: At least one network is empty. Did the files load correctly?\n",
              output);
    // The empty group is noticed before ids are handed out, so group 0 has none either, though its
    // two nodes are loaded.
    EXPECT_TRUE(proteins.nodesById[0].empty());
}

// Preparation writes nothing beside the inputs.
TEST_F(NetworkPreparation, DegreeLogsAndNoWorkFile) {
    ASSERT_TRUE(prepare(proteins, "A d B\nB d C\n", "X d Y\n"));
    EXPECT_EQ("Group sizes: {name->Node} = [3, 2]\n"
              "Raw BLAST matrix size: 0\nRaw BLAST matrix group sizes: [0, 0]\n"
              "Total nodes prematched: 0\nPrepare: Everything good!\n",
              output);
    // The logs are taken of degree + 1, which keeps a degree of 0 finite. B has one link in and
    // one out, giving log(2) twice; C has one in and none out, giving log(2) and log(1) = 0.
    const NodePrototype* b = proteins.Get(0, "B", false)->proto;
    const NodePrototype* c = proteins.Get(0, "C", false)->proto;
    EXPECT_DOUBLE_EQ(std::log(2.0), b->logInDegree);
    EXPECT_DOUBLE_EQ(std::log(2.0), b->logOutDegree);
    EXPECT_DOUBLE_EQ(std::log(2.0), c->logInDegree);
    EXPECT_EQ(0.0, c->logOutDegree);
    // The two SIF files were written by the test itself.
    EXPECT_EQ(std::vector<std::string>({"g0.sif", "g1.sif"}), files());
}

TEST_F(NetworkPreparation, IncompleteNodesAreListed) {
    struct Case {
        const char* name;
        std::string sigs0;  // graphlet file of group 0, none when empty
        std::string blast;  // BLAST file, none when empty
        std::string sif0;
        const char* tail;  // end of the output
    };
    // An incomplete protein gets a line of its own and adds one error; a group without any
    // signature adds a single one. With a signature for A only, B and group 1 make 2 errors. A
    // BLAST list shorter than the group is refused before names are compared, so that row ends
    // without an error count.
    const Case cases[] = {
        // A group without any signature is named once, not protein by protein.
        {"signatures for group 0 only", signatures({"A", "B"}), "", "A d B\n",
         "Prepare: ERROR: group 1 has no graphlet signatures; once one network has them, both need them "
         "(--grsig <file> <GroupName> or --grsig-auto <GroupName>)\n"
         "Prepare: 1 ERRORS!\n"},
        {"one protein of group 0 without a signature", signatures({"A"}), "", "A d B\n",
         "Prepare: Something is wrong with B\n"
         "Prepare: 'B' of group 0 has no graphlet signature, though signatures were loaded\n"
         "Prepare: ERROR: group 1 has no graphlet signatures; once one network has them, both need them "
         "(--grsig <file> <GroupName> or --grsig-auto <GroupName>)\n"
         "Prepare: 2 ERRORS!\n"},
        {"empty name", "", "", "|A d B\n",
         "Prepare: Something is wrong with \nPrepare: a protein of group 0 has an empty name\nPrepare: 1 ERRORS!\n"},
        {"BLAST misses a group 1 protein", "", "2 1\n1 A 1 B 2 X\n1\n2\n", "A d B\n",
         "Prepare: Something is wrong with Y\nPrepare: 'Y' of group 1 is not in the BLAST matrix\nPrepare: 1 ERRORS!\n"},
        {"BLAST misses a group 0 protein", "", "1 2\n1 A 2 X 2 Y\n1 2\n", "A d B\n",
         "Raw BLAST matrix size: 2\nRaw BLAST matrix group sizes: [1, 2]\n"
         "Prepare: Different amount of BLAST matrix entries and proteins!\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Signatures and BLAST entries stay in a holder, so each row needs its own.
        ProteinHolder holder(settings);
        testing::internal::CaptureStdout();
        if (!row.sigs0.empty()) {
            writeFile("f.sigs", row.sigs0);
            holder.ReadGraphletSigs("f.sigs", 0);
        }
        if (!row.blast.empty()) {
            writeFile("f.blast", row.blast);
            holder.ReadBLASTMatrix("f.blast", ProteinHolder::WorkFile::kUnused);
        }
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(prepare(holder, row.sif0, "X d Y\n"));
        std::string tail = row.tail;
        // Stops the test if the output is shorter than the tail, as the unsigned subtraction below
        // would wrap.
        ASSERT_GE(output.size(), tail.size());
        EXPECT_EQ(tail, output.substr(output.size() - tail.size()));
        // Preparation must end before this later stage, not merely report the errors and carry on.
        EXPECT_EQ(std::string::npos, output.find("Setting up connectivity matrix"));
    }
}

TEST_F(NetworkPreparation, BlastListNotMatchingItsHeaderIsRefused) {
    // Three group 0 entries under a header that announces two rows.
    writeFile("f.blast", "2 2\n1 A 1 B 1 C 2 X\n1 2\n3 4\n");
    testing::internal::CaptureStdout();
    // Reading accepts the file; the mismatch comes to light only in Prepare.
    ASSERT_TRUE(proteins.ReadBLASTMatrix("f.blast", ProteinHolder::WorkFile::kUnused));
    testing::internal::GetCapturedStdout();
    // Group 0 has three proteins, A, B and C, as many as the list has entries, so comparing those
    // counts finds nothing. The header's two rows are what gives the file away.
    EXPECT_FALSE(prepare(proteins, "A d B\nB d C\n", "X d Y\n"));
    const std::string tail = "Prepare: BLAST matrix has incorrect size!\n";
    EXPECT_EQ(tail, output.substr(output.size() - tail.size()));
}

}  // namespace
