/*
 * Loads a BLAST score matrix from its text file or from a binary copy kept beside it with .bin
 * added to the name. ReadBLASTMatrix takes the two header counts and the protein list from the
 * text in either case, since the copy holds just the values. The list ties nodes to positions
 * through blastNodes and blastIndex, and the values go to blastMatrix. Header, list and text rows
 * come from one stream, so they have to be read in that order.
 */
#include <cstdio>
#include <fstream>
#include <string_view>

#include "base/NumberWord.h"
#include "base/ProgressBar.h"
#include "base/StringUtils.h"
#include "base/TextInput.h"
#include "input/Adler32.h"
#include "input/ProteinHolder.h"
#include "input/WordReader.h"
#include "settings/UserSettings.h"

namespace {

// A header count: a whole number within 32 bits. False, with count 0, for
// anything else, as a failed stream read would leave it.
bool readHeaderCount(WordReader& words, uint32_t& count) {
    std::string word;
    count = 0;
    return words.next(word) && readNumberWord(word, count) == NumberWord::kRead;
}

// The next blank-separated word of a matrix line, from cursor on; empty at
// the line's end.
std::string_view nextWord(const char*& cursor) {
    while (*cursor == ' ' || *cursor == '\t') ++cursor;
    const char* start = cursor;
    while (*cursor != '\0' && *cursor != ' ' && *cursor != '\t') ++cursor;
    return std::string_view(start, size_t(cursor - start));
}

}  // namespace

bool ProteinHolder::ReadBLASTMatrix(const std::string& path, WorkFile workFile) {
    // Set before the file is opened, so it stays true even when the read fails.
    hasBLAST = true;
    TextInputStream in;
    if (!openTextInput("ReadBLASTMatrix", path, in, stdout, "ReadBLASTMatrix ERROR: File not found: ")) return false;
    InputDiagnostics diagnostics("ReadBLASTMatrix", path);
    WordReader words(in);
    uint32_t height = 0;
    uint32_t width = 0;
    if (readHeaderCount(words, height)) readHeaderCount(words, width);
    printf("ReadBLASTMatrix: w = %u, h = %u\n", width, height);
    // A count that could not be read is 0 too, and width stays 0 when height failed, so this one
    // test covers both.
    if (height == 0 || width == 0) return false;
    if (!_ReadBLASTProteinList(words, diagnostics, height, width)) return false;
    printf("ReadBLASTMatrix: %u good, %u fails\n", height + width, 0u);
    printf("ReadBLASTMatrix: Loading Matrix (%llu entries)...\n", (unsigned long long)height * width);

    std::string cachePath = path + ".bin";
    // The cache's name stays when the text changes: it holds the text's checksum.
    uint32_t textKey = 1;
    // The order matters: the checksum must be known before the copy can be compared with it, and
    // the size is checked once the copy is loaded. Whichever step fails, the text rows are read
    // instead.
    bool cached = workFile != WorkFile::kUnused && adler32File(path, textKey) &&
                  _ReadBLASTMatrixBin(cachePath, textKey) &&
                  blastMatrix.width == width && blastMatrix.height == height;
    if (!cached) {
        // The matrix starts on the line of the last list entry, after it.
        if (!_ReadBLASTMatrixText(in, diagnostics, words.line(), height, width)) return false;
        // The result is ignored because the matrix is already in memory; a failed write does not
        // fail the read.
        if (workFile == WorkFile::kReadAndWrite) _WriteBLASTMatrixBin(cachePath, textKey);
    }
    puts("ReadBLASTMatrix: ... Done!");
    return true;
}

bool ProteinHolder::_ReadBLASTProteinList(WordReader& words, InputDiagnostics& diagnostics, uint32_t height,
                                          uint32_t width) {
    uint64_t entries = uint64_t(height) + width;
    for (uint64_t entry = 0; entry < entries; ++entry) {
        std::string groupWord, name;
        if (!words.next(groupWord) || !words.next(name)) {
            diagnostics.error(words.line(), "the protein list ends after %llu of %llu entries",
                              (unsigned long long)entry, (unsigned long long)entries);
            return false;
        }
        if (groupWord != "1" && groupWord != "2") {
            diagnostics.error(words.line(), "group '%s' of %s is neither 1 nor 2", groupWord.c_str(), name.c_str());
            return false;
        }
        unsigned group = groupWord == "1" ? 0 : 1;
        fixProteinName(name);
        ProteinNode* node = Get(group, name, true);
        blastNodes[group].push_back(node);
        node->blastIndex = uint32_t(blastNodes[group].size() - 1);
    }
    return true;
}

bool ProteinHolder::_ReadBLASTMatrixText(std::istream& in, InputDiagnostics& diagnostics, unsigned listEndLine,
                                         uint32_t height, uint32_t width) {
    puts("ReadBLASTMatrix: Reading text (may take a while)...");
    ProgressBar progress(height);
    // Grown row by row, so a header that claims more than the file holds
    // costs no more memory than the rows actually present.
    std::vector<double> values;
    std::string line;
    unsigned lineNumber = listEndLine - 1;
    for (uint32_t row = 0; row < height; ++row) {
        bool haveLine = false;
        while ((haveLine = static_cast<bool>(std::getline(in, line)))) {
            ++lineNumber;
            chompNewline(line);
            // Empty lines are passed over before row 0, which skips the bare rest of the list's
            // last line. Later an empty line is taken as a row and fails as too short.
            if (row > 0 || !line.empty()) break;
        }
        if (!haveLine) {
            printf("ReadBLASTMatrix - not enough lines (%u of %u)\n", row, height);
            return false;
        }
        values.resize(size_t(row + 1) * width);
        // Taken after the resize, which may move the storage. With width 3, row 2 makes the size 9
        // and starts at element 6.
        double* rowValues = &values[size_t(row) * width];
        const char* cursor = line.c_str();
        for (uint32_t column = 0; column < width; ++column) {
            const std::string_view word = nextWord(cursor);
            // An empty word means the line ended early and leads to the too-short message below.
            // Words after the last column are not looked at.
            const NumberWord read = word.empty() ? NumberWord::kNotANumber : readNumberWord(word, rowValues[column]);
            if (read == NumberWord::kRead) continue;
            if (!word.empty())
                diagnostics.error(lineNumber, "value %u of row %u is '%.*s': %s", column, row, int(word.size()),
                                  word.data(), numberWordFault(read));
            if (read == NumberWord::kNotANumber)
                printf("ReadBLASTMatrix - matrix line %u too short (%u of %u)\n", row, column, width);
            return false;
        }
        progress.Step();
    }
    // Swapped in after the last row, so a failed text read leaves blastMatrix as it was.
    blastMatrix.data.swap(values);
    blastMatrix.width = width;
    blastMatrix.height = height;
    return true;
}

bool ProteinHolder::_ReadBLASTMatrixBin(const std::string& cachePath, uint32_t textKey) {
    std::optional<uint32_t> madeFrom;
    if (!blastMatrix.readFromFile(cachePath, &madeFrom)) return false;
    // An empty optional differs from every key, so a copy without a checksum is refused as well.
    if (madeFrom != textKey) {
        fprintf(stderr, "ReadBLASTMatrix: %s was not made from this text (%s), reading the text\n",
                cachePath.c_str(), madeFrom ? "another checksum" : "no checksum");
        blastMatrix.clear();
        return false;
    }
    return true;
}

bool ProteinHolder::_WriteBLASTMatrixBin(const std::string& cachePath, uint32_t textKey) {
    return blastMatrix.writeToFile(cachePath, true, textKey);
}
