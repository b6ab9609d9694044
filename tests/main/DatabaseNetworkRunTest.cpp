// Runs on database network files: read with --net, recorded with their
// reading options, and read again the same way by a resumed run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/RunFixtures.h"
#include "support/DatabaseFiles.h"
#include "support/TestSupport.h"

using testsupport::biogridHeader;
using testsupport::biogridPair;
using testsupport::mitabHeader;
using testsupport::mitabRow;
using testsupport::readFile;
using testsupport::runTolvar;
using testsupport::RunResult;
using testsupport::ScopedTempDir;
using testsupport::writeFile;
using testsupport::writeGzipFile;

namespace {

// An IntAct export of four yeast proteins (gzip, as downloaded) and a
// BioGRID file of four more, named by SWISS-PROT accession.
void writeDatabaseFiles() {
    // Both ends of a row get the same organism, so interspecies=drop finds nothing to drop.
    const char* yeast = "taxid:559292(yeast)";
    // The four rows close a ring, P00001 to P00004 and back, so 4 rows must give 4 connections.
    // The argument 42 is the column count, by which the reader is expected to report PSI-MI TAB
    // 2.7.
    writeGzipFile("intact.txt.gz", mitabHeader(42) + "\n" +
                                       mitabRow("uniprotkb:P00001", "uniprotkb:P00002", "-", "-", yeast, yeast, 42) +
                                       "\n" +
                                       mitabRow("uniprotkb:P00002", "uniprotkb:P00003", "-", "-", yeast, yeast, 42) +
                                       "\n" +
                                       mitabRow("uniprotkb:P00003", "uniprotkb:P00004", "-", "-", yeast, yeast, 42) +
                                       "\n" +
                                       mitabRow("uniprotkb:P00004", "uniprotkb:P00001", "-", "-", yeast, yeast, 42) +
                                       "\n");
    // The same ring over Q00001 to Q00004, but its last row is marked genetic. With the default of
    // physical interactions it is dropped, which leaves 3 connections from 4 rows. Each protein
    // has an id, a symbol and an accession, so the choice of --biogrid-id shows in the names.
    writeFile("biogrid.tab3.txt", biogridHeader() + "\n" + biogridPair("11", "G1", "Q00001", "12", "G2", "Q00002") +
                                      "\n" + biogridPair("12", "G2", "Q00002", "13", "G3", "Q00003") + "\n" +
                                      biogridPair("13", "G3", "Q00003", "14", "G4", "Q00004") + "\n" +
                                      biogridPair("14", "G4", "Q00004", "11", "G1", "Q00001", "genetic") + "\n");
}

// Keeps runs short, with a small population, one round and a fixed seed.
const std::vector<std::string> kQuick = {"--threads", "2", "--pop", "4", "--no-workfiles", "--maxiter", "1",
                                         "--seed", "5"};

// Works on its own copy and appends kQuick at the end, so callers leave out the options that
// kQuick already holds.
std::vector<std::string> withQuick(std::vector<std::string> args) {
    args.insert(args.end(), kQuick.begin(), kQuick.end());
    return args;
}

// Follows the reading options through three runs: a first one that saves them, a resumed one that
// must use the saved ones, and one that scores a given alignment.
TEST(DatabaseNetworkRun, AMitabAndABiogridFileAlignAndResumeWithTheirReadingOptions) {
    ScopedTempDir dir;
    writeDatabaseFiles();
    RunResult first = runTolvar(withQuick({"--groups", "yeast", "other", "--net", "intact.txt.gz", "yeast", "--net",
                                           "biogrid.tab3.txt", "other", "--biogrid-id", "swissprot", "--save",
                                           "run.state"}));
    // Stops the test on failure, since everything below reads files that this run writes. The
    // message carries both output streams.
    ASSERT_EQ(0, first.exitCode) << first.output << first.errors;
    EXPECT_TRUE(contains(first.output, "ReadNet: intact.txt.gz -> 4 connections (group 0): PSI-MI TAB 2.7, UniProtKB "
                                       "accessions where given; 4 rows, 0 duplicates, 0 self-interactions, none "
                                       "dropped\n"));
    // Kept in a variable because the resumed run has to print exactly the same line.
    const std::string biogridRead = "ReadNet: biogrid.tab3.txt -> 3 connections (group 1): BioGRID TAB 3.0, "
                                    "SWISS-PROT accessions; 4 rows, 0 duplicates, 0 self-interactions, 1 dropped "
                                    "(1 genetic)\n";
    EXPECT_TRUE(contains(first.output, biogridRead)) << first.output;
    // Each line holds the group number, all four reading options and the file name. Options that
    // were not given are written with their defaults, and biogrid-id is recorded for the MITAB
    // file too, so a line can be read back without the original command line.
    EXPECT_EQ((std::vector<std::string>{
                  "NTWNET 0 biogrid-id=swissprot,interactions=physical,min-score=700,interspecies=drop intact.txt.gz",
                  "NTWNET 1 biogrid-id=swissprot,interactions=physical,min-score=700,interspecies=drop "
                  "biogrid.tab3.txt"}),
              linesStartingWith(readFile("run.state"), "NTW"));
    // The last digit of the partner is left open: the test asks for accessions as names, not for a
    // particular alignment.
    EXPECT_TRUE(contains(readFile("run.state.txt"), "P00001\tQ0000"));

    // The command line's own choice does not change how the saved files are read.
    RunResult resumed = runTolvar(withQuick({"--resume", "run.state", "--biogrid-id", "symbol"}));
    ASSERT_EQ(0, resumed.exitCode) << resumed.output << resumed.errors;
    EXPECT_TRUE(contains(resumed.output, biogridRead)) << resumed.output;
    // The saved state already holds round 1, so the count goes on with 2 under the same --maxiter
    // 1.
    EXPECT_TRUE(contains(resumed.output, "Done round #2\n"));

    // Names proteins by the accessions that both readers give them, the yeast group first. Two of
    // the four are left without a partner.
    writeFile("pairs.tsv", "P00001\tQ00001\nP00002\tQ00002\n");
    RunResult scored = runTolvar({"--groups", "yeast", "other", "--net", "intact.txt.gz", "yeast", "--net",
                                  "biogrid.tab3.txt", "other", "--biogrid-id", "swissprot", "--score", "pairs.tsv",
                                  "--no-save"});
    EXPECT_EQ(0, scored.exitCode) << scored.output << scored.errors;
}

// Changes one recorded option by hand and expects the resume to stop, not to fall back on a
// default.
TEST(DatabaseNetworkRun, AStateLineWithDamagedReadingOptionsRefusesTheResume) {
    ScopedTempDir dir;
    writeDatabaseFiles();
    RunResult first = runTolvar(withQuick({"--groups", "yeast", "other", "--net", "intact.txt.gz", "yeast", "--net",
                                           "biogrid.tab3.txt", "other", "--save", "run.state"}));
    ASSERT_EQ(0, first.exitCode) << first.output << first.errors;
    std::string state = readFile("run.state");
    const std::string word = "min-score=700";
    // find gives the first match, so only the first NTWNET line is damaged. The new word is one
    // character longer, which replace allows for.
    state.replace(state.find(word), word.size(), "min-score=high");
    writeFile("run.state", state);
    RunResult resumed = runTolvar(withQuick({"--resume", "run.state"}));
    // Exit code 1 marks a state that cannot be resumed; mistakes on the command line give 2.
    EXPECT_EQ(1, resumed.exitCode);
    EXPECT_TRUE(contains(resumed.output, "ProgramState: ERROR: NTWNET: 'min-score=high' is no reading option\n"))
        << resumed.output;
    // The refused run must leave the state file as it found it, damage included.
    EXPECT_EQ(state, readFile("run.state"));
}

// Each row is one mistake added to an otherwise valid start, so the exit code can come only from
// that row. The --el row differs from the others: its option is well formed, and the refusal comes
// from the reader when it recognizes the file's format.
TEST(DatabaseNetworkRun, CommandLineMistakesAreRefusedBeforeTheRun) {
    ScopedTempDir dir;
    writeDatabaseFiles();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--biogrid-id", "uniprot"}, "Error: Option \"biogrid-id\": \"uniprot\" is none of entrez, symbol, swissprot\n"},
        {{"--interactions", "both"}, "Error: Option \"interactions\": \"both\" is none of physical, genetic, all\n"},
        {{"--min-score", "1001"}, "Error: Option \"min-score\": \"1001\" is out of range (0 to 1000)\n"},
        {{"--el", "biogrid.tab3.txt", "other"},
         "ReadEdgeList: biogrid.tab3.txt:1: a database network file (BioGRID TAB 3.0, Entrez Gene ids), not an edge "
         "list: read it with --net\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.args[0]);
        std::vector<std::string> args = {"--groups", "yeast", "other", "--net", "intact.txt.gz", "yeast"};
        // The row's words go in before withQuick adds the common ones, so an option and its
        // parameter stay together.
        args.insert(args.end(), row.args.begin(), row.args.end());
        RunResult result = runTolvar(withQuick(args));
        EXPECT_EQ(2, result.exitCode);
        // The two streams are joined because the test does not care which of them carries the
        // message.
        EXPECT_TRUE(contains(result.output + result.errors, row.message)) << result.output << result.errors;
    }
}

}  // namespace
