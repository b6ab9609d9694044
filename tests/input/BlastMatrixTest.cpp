/*
 * Tests reading a BLAST matrix from text and through the binary cache kept beside it. The text
 * gives the dimensions, a list of proteins naming rows and columns, and then the numbers. A cache
 * is used when its checksum and its dimensions both fit the text; otherwise the text is read, and
 * the WorkFile argument decides whether a cache may be read or written. Many tests tell the two
 * sources apart by the line "Reading text" or by giving the cache other numbers than the text.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "input/Adler32.h"

using testsupport::fileExists;
using testsupport::writeFile;

namespace {

// The header gives height 2, then width 3, so 2 + 3 = 5 entries follow. Entries marked 1 name rows
// and those marked 2 name columns, in any mix over the lines; they land in groups 0 and 1 of the
// registry. "B|q" is stored as "B".
const char kExampleList[] = "2 3\n1 A 2 X\n1 B|q 2 Y 2 Z\n";

class BlastMatrix : public InputFixture {
protected:
    // Reads into the fixture's own registry and hands back what went to standard output; errors on
    // standard error are not captured here. Tests that need a second, independent read make their
    // own ProteinHolder.
    bool read(const char* path, ProteinHolder::WorkFile workFile, std::string& output) {
        testing::internal::CaptureStdout();
        bool result = proteins.ReadBLASTMatrix(path, workFile);
        output = testing::internal::GetCapturedStdout();
        return result;
    }
};

TEST_F(BlastMatrix, InterleavedGroupsNameRowsAndColumns) {
    // Blank lines before the first row are skipped, and the 99 beyond the width is ignored.
    writeFile("f.blast", std::string(kExampleList) + "\n\n1 2 3\n4 5 6 99\n");
    std::string output;
    ASSERT_TRUE(read("f.blast", ProteinHolder::WorkFile::kUnused, output));
    // The output must begin with these lines. The closing line is searched for separately, so text
    // between them is left open.
    EXPECT_EQ(0u, output.find("ReadBLASTMatrix: w = 3, h = 2\n"
                              "ReadBLASTMatrix: 5 good, 0 fails\n"
                              "ReadBLASTMatrix: Loading Matrix (6 entries)...\n"
                              "ReadBLASTMatrix: Reading text (may take a while)...\n"));
    EXPECT_NE(std::string::npos, output.find("ReadBLASTMatrix: ... Done!\n"));
    EXPECT_TRUE(proteins.hasBLAST);
    ASSERT_EQ(2u, proteins.blastNodes[0].size());
    ASSERT_EQ(3u, proteins.blastNodes[1].size());
    EXPECT_EQ("B", proteins.blastNodes[0][1]->proto->name);
    EXPECT_EQ("Z", proteins.blastNodes[1][2]->proto->name);
    // The index is the position within the protein's own group, not within the whole list: B is
    // the second row (1) and Z the third column (2).
    EXPECT_EQ(1u, proteins.Get(0, "B", false)->blastIndex);
    EXPECT_EQ(2u, proteins.Get(1, "Z", false)->blastIndex);
    // Listed proteins become nodes even without edges.
    EXPECT_TRUE(proteins.Get(1, "Y", false)->adjacent.empty());
    EXPECT_EQ(3u, proteins.blastMatrix.width);
    EXPECT_EQ(2u, proteins.blastMatrix.height);
    // Values are stored row by row, so row B starts at index 1 * 3 = 3 with the value 4.
    EXPECT_EQ(std::vector<double>({1, 2, 3, 4, 5, 6}), proteins.blastMatrix.data);
    EXPECT_FALSE(fileExists("f.blast.bin"));
}

TEST_F(BlastMatrix, BadFilesFail) {
    struct Case {
        const char* name;
        std::string content;
        const char* message;
    };
    const std::string list = kExampleList;
    const Case cases[] = {
        {"zero height", "0 3\n", "ReadBLASTMatrix: w = 3, h = 0\n"},
        {"header not a number", "x 3\n", "ReadBLASTMatrix: w = 0, h = 0\n"},
        {"negative header", "-1 3\n", "ReadBLASTMatrix: w = 0, h = 0\n"},
        {"list ends early", "2 3\n1 A 2 X\n1 B\n", "ReadBLASTMatrix: f.blast:3: the protein list ends after 3 of 5 entries\n"},
        {"group other than 1 or 2", "2 3\n1 A 3 X\n", "ReadBLASTMatrix: f.blast:2: group '3' of X is neither 1 nor 2\n"},
        {"group 0", "2 3\n0 A\n", "ReadBLASTMatrix: f.blast:2: group '0' of A is neither 1 nor 2\n"},
        {"row missing", list + "1 2 3\n", "ReadBLASTMatrix - not enough lines (1 of 2)\n"},
        {"row short", list + "1 2 3\n4 5\n", "ReadBLASTMatrix - matrix line 1 too short (2 of 3)\n"},
        {"blank line between rows", list + "1 2 3\n\n4 5 6\n", "ReadBLASTMatrix - matrix line 1 too short (0 of 3)\n"},
        {"word in a row", list + "1 2 3\n4 x 6\n", "ReadBLASTMatrix - matrix line 1 too short (1 of 3)\n"},
        {"NaN", list + "\n1 2 3\n4\tnan 6\n", "ReadBLASTMatrix: f.blast:6: value 1 of row 1 is 'nan': not a finite number\n"},
        {"infinity", list + "inf 2 3\n", "ReadBLASTMatrix: f.blast:4: value 0 of row 0 is 'inf': not a finite number\n"},
        {"beyond double", list + "1 2 -1e999\n", "ReadBLASTMatrix: f.blast:4: value 2 of row 0 is '-1e999': out of range\n"},
        {"below double", list + "1 2 1e-400\n", "ReadBLASTMatrix: f.blast:4: value 2 of row 0 is '1e-400': too small to tell from 0\n"},
        // Words that strtod would read in part.
        {"trailing text", list + "1 2.5x 3\n", "ReadBLASTMatrix: f.blast:4: value 1 of row 0 is '2.5x': not a number\n"},
        {"decimal comma", list + "1 2,5 3\n", "ReadBLASTMatrix - matrix line 0 too short (1 of 3)\n"},
        {"hexadecimal", list + "0x1p-1 2 3\n", "ReadBLASTMatrix: f.blast:4: value 0 of row 0 is '0x1p-1': not a number\n"},
        {"header with trailing text", "2x 3\n", "ReadBLASTMatrix: w = 0, h = 0\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        writeFile("f.blast", row.content);
        // A new registry for each case keeps proteins and state from the previous case out of the
        // checks below.
        ProteinHolder holder(settings);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(holder.ReadBLASTMatrix("f.blast", ProteinHolder::WorkFile::kReadAndWrite));
        std::string output = testing::internal::GetCapturedStderr();
        // The messages are split between standard error and standard output, so the two are joined
        // before the search.
        output += testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, output.find(row.message)) << output;
        EXPECT_EQ(std::string::npos, output.find("Done!")) << output;
        // hasBLAST is set even after a failed read, so it does not tell that a matrix is there;
        // the return value and the empty matrix do.
        EXPECT_TRUE(holder.hasBLAST);
        EXPECT_EQ(0u, holder.blastMatrix.width);
        EXPECT_TRUE(holder.blastMatrix.data.empty());
    }
    // Writing was allowed in each case above, yet a failed read must leave no cache that a later
    // run could pick up.
    EXPECT_FALSE(fileExists("f.blast.bin"));
    std::string output;
    EXPECT_FALSE(read("none.blast", ProteinHolder::WorkFile::kReadAndWrite, output));
    EXPECT_EQ("ReadBLASTMatrix ERROR: File not found: none.blast\n", output);
}

TEST_F(BlastMatrix, CacheFileIsWrittenThenPreferredToTheSameText) {
    writeFile("f.blast", std::string(kExampleList) + "1 2 3\n4 5 6\n");
    std::string output;
    ASSERT_TRUE(read("f.blast", ProteinHolder::WorkFile::kReadAndWrite, output));
    ASSERT_TRUE(fileExists("f.blast.bin"));

    ProteinHolder second(settings);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(second.ReadBLASTMatrix("f.blast", ProteinHolder::WorkFile::kReadAndWrite));
    output = testing::internal::GetCapturedStdout();
    // Without this line in the output, the numbers below can only have come from the cache.
    EXPECT_EQ(std::string::npos, output.find("Reading text"));
    EXPECT_EQ(std::vector<double>({1, 2, 3, 4, 5, 6}), second.blastMatrix.data);

    // With the cache gone, the text must be read again and the cache written anew.
    ASSERT_EQ(0, remove("f.blast.bin"));
    ProteinHolder third(settings);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(third.ReadBLASTMatrix("f.blast", ProteinHolder::WorkFile::kReadAndWrite));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::vector<double>({1, 2, 3, 4, 5, 6}), third.blastMatrix.data);
    EXPECT_TRUE(fileExists("f.blast.bin"));
}

// The cache keeps its name when the text changes; the checksum of the text
// it holds tells it is stale. A cache without one (made before it was kept,
// or by hand) cannot be trusted either.
TEST_F(BlastMatrix, CacheOfOtherTextIsReplaced) {
    struct Case {
        const char* name;
        bool keyedCache;
        const char* errors;
    };
    const Case cases[] = {
        {"numbers edited since", true,
         "ReadBLASTMatrix: f.blast.bin was not made from this text (another checksum), reading the text\n"},
        {"cache without checksum", false,
         "ReadBLASTMatrix: f.blast.bin was not made from this text (no checksum), reading the text\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        writeFile("f.blast", std::string(kExampleList) + "1 2 3\n4 5 6\n");
        if (row.keyedCache) {
            ProteinHolder first(settings);
            testing::internal::CaptureStdout();
            ASSERT_TRUE(first.ReadBLASTMatrix("f.blast", ProteinHolder::WorkFile::kReadAndWrite));
            testing::internal::GetCapturedStdout();
        } else {
            Matrix<double> handMade;
            // Width 3 and height 2 match the list, so the missing checksum alone must cause the
            // refusal. The value 1.0 appears in neither the expected data nor the new text.
            handMade.reset(3, 2, 1.0);
            ASSERT_TRUE(handMade.writeToFile("f.blast.bin", true));
        }
        // The list stays the same and only the numbers change, so the dimensions cannot give the
        // old cache away.
        writeFile("f.blast", std::string(kExampleList) + "7 7 7\n7 7 7\n");
        // Two reads per case: the first warns, reads the text and replaces the cache; the second
        // expects no warning and no text read. Both must yield the sevens.
        for (const char* errors : {row.errors, ""}) {  // the rewritten cache is used next time
            ProteinHolder holder(settings);
            testing::internal::CaptureStdout();
            testing::internal::CaptureStderr();
            ASSERT_TRUE(holder.ReadBLASTMatrix("f.blast", ProteinHolder::WorkFile::kReadAndWrite));
            EXPECT_EQ(errors, testing::internal::GetCapturedStderr());
            EXPECT_EQ(*errors != '\0', testing::internal::GetCapturedStdout().find("Reading text") != std::string::npos);
            EXPECT_EQ(std::vector<double>(6, 7.0), holder.blastMatrix.data);
        }
        // The next case must not start with the cache rewritten by this one.
        ASSERT_EQ(0, remove("f.blast.bin"));
    }
}

TEST_F(BlastMatrix, CacheOfOtherDimensionsIsReplaced) {
    writeFile("f.blast", std::string(kExampleList) + "1 2 3\n4 5 6\n");
    Matrix<double> stale;
    // Width 2 does not fit the three listed columns.
    stale.reset(2, 2, 9.0);
    // 1 is the standard start value of Adler-32. The cache gets the correct checksum of the text,
    // so only the dimensions can show that it does not fit.
    uint32_t textKey = 1;
    ASSERT_TRUE(adler32File("f.blast", textKey));
    ASSERT_TRUE(stale.writeToFile("f.blast.bin", true, textKey));
    std::string output;
    ASSERT_TRUE(read("f.blast", ProteinHolder::WorkFile::kReadAndWrite, output));
    EXPECT_NE(std::string::npos, output.find("Reading text"));
    EXPECT_EQ(std::vector<double>({1, 2, 3, 4, 5, 6}), proteins.blastMatrix.data);
    // Reading the file directly shows that the cache on disk was replaced, not just passed over in
    // memory.
    Matrix<double> rewritten;
    ASSERT_TRUE(rewritten.readFromFile("f.blast.bin"));
    EXPECT_EQ(proteins.blastMatrix.data, rewritten.data);
}

TEST_F(BlastMatrix, NoWorkfilesReadsTheCacheButNeverWritesIt) {
    writeFile("f.blast", std::string(kExampleList) + "1 2 3\n4 5 6\n");
    std::string output;
    ASSERT_TRUE(read("f.blast", ProteinHolder::WorkFile::kRead, output));
    // No cache existed, so the text was read, and the folder must still hold nothing but that
    // text.
    EXPECT_EQ(std::vector<std::string>({"f.blast"}), files());

    Matrix<double> cached;
    // The nines differ from the text, so the result shows which source was used. The checksum and
    // the dimensions both fit, which the reader needs to accept the cache.
    cached.reset(3, 2, 9.0);
    uint32_t textKey = 1;
    ASSERT_TRUE(adler32File("f.blast", textKey));
    ASSERT_TRUE(cached.writeToFile("f.blast.bin", true, textKey));
    ProteinHolder second(settings);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(second.ReadBLASTMatrix("f.blast", ProteinHolder::WorkFile::kRead));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(cached.data, second.blastMatrix.data);
}

}  // namespace
