#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "input/MatrixFile.h"

// Dense row-major matrix: element (column x, row y) at y * width + x.
// The work files hold doubles; every element type has the same file form.
template <typename T>
class Matrix {
public:
    std::vector<T> data;
    uint32_t width = 0;
    uint32_t height = 0;

    // REQUIRES: x < width, y < height.
    T& operator()(uint32_t x, uint32_t y) { return data[size_t(y) * width + x]; }
    const T& operator()(uint32_t x, uint32_t y) const { return data[size_t(y) * width + x]; }

    bool empty() const { return data.empty(); }

    // Sizes the matrix to w x h with every element set to value.
    void reset(uint32_t w, uint32_t h, T value = T()) {
        width = w;
        height = h;
        data.assign(size_t(w) * h, value);
    }

    // Empties the matrix and frees its storage.
    void clear() {
        std::vector<T>().swap(data);
        width = height = 0;
    }

    // See MatrixFile::write. compress asks for LZF when it saves space.
    bool writeToFile(const std::string& path, bool compress,
                     std::optional<uint32_t> sourceKey = std::nullopt) const {
        return MatrixFile::write(path, data.data(), width, height, sizeof(T), compress, sourceKey);
    }

    // Replaces the matrix by the file's contents. Returns false, leaving the
    // matrix unchanged, when the file cannot be opened or its header is not
    // ours; prints a message and returns false with the matrix emptied on a
    // short read, a failed unpack or a checksum mismatch. sourceKey: see
    // MatrixFile::read.
    bool readFromFile(const std::string& path, std::optional<uint32_t>* sourceKey = nullptr) {
        std::vector<uint8_t> bytes;
        uint32_t fileWidth = 0;
        uint32_t fileHeight = 0;
        switch (MatrixFile::read(path, sizeof(T), fileWidth, fileHeight, bytes, sourceKey)) {
            case MatrixFile::ReadResult::kNotOurs:
                return false;
            case MatrixFile::ReadResult::kDamaged:
                clear();
                return false;
            case MatrixFile::ReadResult::kLoaded:
                break;
        }
        reset(fileWidth, fileHeight);
        memcpy(data.data(), bytes.data(), bytes.size());
        return true;
    }
};
