#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "input/ProteinHolder.h"
#include "main/ProgressBar.h"
#include "main/StringUtils.h"
#include "settings/UserSettings.h"

bool ProteinHolder::ReadBLASTMatrix(const std::string& path, bool useCache) {
    hasBLAST = true;
    std::ifstream in(path);
    if (!in) {
        printf("ReadBLASTMatrix ERROR: File not found: %s\n", path.c_str());
        return false;
    }
    uint32_t height = 0;
    uint32_t width = 0;
    in >> height >> width;
    printf("ReadBLASTMatrix: w = %u, h = %u\n", width, height);
    if (height == 0 || width == 0) return false;
    if (!_ReadBLASTProteinList(in, height, width)) return false;
    printf("ReadBLASTMatrix: %u good, %u fails\n", height + width, 0u);
    printf("ReadBLASTMatrix: Loading Matrix (%llu entries)...\n", (unsigned long long)height * width);

    std::string cachePath = path + ".bin";
    // A cache of other dimensions is stale (the text changed since): parse the text.
    bool cached = useCache && _ReadBLASTMatrixBin(cachePath) && blastMatrix.width == width &&
                  blastMatrix.height == height;
    if (!cached) {
        if (!_ReadBLASTMatrixText(in, height, width)) return false;
        if (useCache) _WriteBLASTMatrixBin(cachePath);
    }
    puts("ReadBLASTMatrix: ... Done!");
    return true;
}

bool ProteinHolder::_ReadBLASTProteinList(std::istream& in, uint32_t height, uint32_t width) {
    uint64_t entries = uint64_t(height) + width;
    for (uint64_t entry = 0; entry < entries; ++entry) {
        unsigned groupNumber = 0;
        std::string name;
        if (!(in >> groupNumber >> name)) {
            printf("ReadBLASTMatrix: protein list incomplete (%llu of %llu entries)\n", (unsigned long long)entry,
                   (unsigned long long)entries);
            return false;
        }
        if (groupNumber != 1 && groupNumber != 2) {
            printf("ReadBLASTMatrix: Group %u of %s is neither 1 nor 2\n", groupNumber, name.c_str());
            return false;
        }
        unsigned group = groupNumber - 1;
        fixProteinName(name);
        ProteinNode* node = Get(group, name, true);
        blastNodes[group].push_back(node);
        node->blastIndex = uint32_t(blastNodes[group].size() - 1);
    }
    return true;
}

bool ProteinHolder::_ReadBLASTMatrixText(std::istream& in, uint32_t height, uint32_t width) {
    puts("ReadBLASTMatrix: Reading text (may take a while)...");
    ProgressBar progress(height);
    // Grown row by row, so a header that claims more than the file holds
    // costs no more memory than the rows actually present.
    std::vector<double> values;
    std::string line;
    for (uint32_t row = 0; row < height; ++row) {
        bool haveLine = false;
        while ((haveLine = static_cast<bool>(std::getline(in, line)))) {
            chompNewline(line);
            if (row > 0 || !line.empty()) break;
        }
        if (!haveLine) {
            printf("ReadBLASTMatrix - not enough lines (%u of %u)\n", row, height);
            return false;
        }
        values.resize(size_t(row + 1) * width);
        double* rowValues = &values[size_t(row) * width];
        const char* cursor = line.c_str();
        for (uint32_t column = 0; column < width; ++column) {
            char* end = nullptr;
            rowValues[column] = strtod(cursor, &end);
            if (end == cursor) {
                printf("ReadBLASTMatrix - matrix line %u too short (%u of %u)\n", row, column, width);
                return false;
            }
            cursor = end;
        }
        progress.Step();
    }
    blastMatrix.data.swap(values);
    blastMatrix.width = width;
    blastMatrix.height = height;
    return true;
}

bool ProteinHolder::_ReadBLASTMatrixBin(const std::string& cachePath) { return blastMatrix.readFromFile(cachePath); }

bool ProteinHolder::_WriteBLASTMatrixBin(const std::string& cachePath) {
    if (settings.noWorkfiles != 0) return false;
    return blastMatrix.writeToFile(cachePath, true);
}
