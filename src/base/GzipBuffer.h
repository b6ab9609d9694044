#pragma once
// The bytes of a gzip file, decompressed through zlib as a stream reads them.
#include <streambuf>
#include <string>

#include <zlib.h>

class GzipBuffer : public std::streambuf {
public:
    GzipBuffer() = default;
    ~GzipBuffer() override;
    GzipBuffer(const GzipBuffer&) = delete;
    GzipBuffer& operator=(const GzipBuffer&) = delete;

    // False when the file cannot be opened.
    bool open(const std::string& path);
    // Why the data could not be decompressed (damaged or cut short); empty
    // while it could. The stream sees such a failure as its end.
    const std::string& fault() const { return _fault; }

protected:
    int_type underflow() override;
    // Only the first byte can be sought, which is all a second pass needs.
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;

private:
    gzFile _file = nullptr;
    std::string _path;
    std::string _fault;
    char _data[1 << 16];
};
