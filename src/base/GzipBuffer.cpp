#include "base/GzipBuffer.h"

GzipBuffer::~GzipBuffer() {
    if (_file) gzclose(_file);
}

bool GzipBuffer::open(const std::string& path) {
    _path = path;
    _file = gzopen(path.c_str(), "rb");
    if (!_file) return false;
    gzbuffer(_file, 1 << 17);
    setg(_data, _data, _data);
    return true;
}

GzipBuffer::int_type GzipBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!_file || !_fault.empty()) return traits_type::eof();
    const int got = gzread(_file, _data, sizeof _data);
    // A file cut short ends with its data so far and then a read of 0 that
    // only gzerror tells from a true end.
    int code = Z_OK;
    const char* why = gzerror(_file, &code);
    if (got < 0 || (got == 0 && code != Z_OK && code != Z_STREAM_END)) {
        // zlib puts the path before its reason; the reader's message has it already.
        _fault = why;
        const std::string prefix = _path + ": ";
        if (_fault.compare(0, prefix.size(), prefix) == 0) _fault.erase(0, prefix.size());
        if (_fault.empty()) _fault = "damaged gzip data";
        return traits_type::eof();
    }
    if (got == 0) return traits_type::eof();
    setg(_data, _data, _data + got);
    return traits_type::to_int_type(*gptr());
}

GzipBuffer::pos_type GzipBuffer::seekpos(pos_type position, std::ios_base::openmode which) {
    if (!_file || position != pos_type(0) || !(which & std::ios_base::in) || gzrewind(_file) != 0)
        return pos_type(off_type(-1));
    _fault.clear();
    setg(_data, _data, _data);
    return position;
}

GzipBuffer::pos_type GzipBuffer::seekoff(off_type offset, std::ios_base::seekdir direction,
                                         std::ios_base::openmode which) {
    if (direction == std::ios_base::beg) return seekpos(pos_type(offset), which);
    if (!_file || offset != 0 || direction != std::ios_base::cur) return pos_type(off_type(-1));
    return pos_type(off_type(gztell(_file)) - off_type(egptr() - gptr()));
}
