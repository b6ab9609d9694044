/*
 * Opens plain or gzip text for the readers and prints their located messages. openTextInput
 * refuses directories, opens the stream, scans it for NUL bytes and read failures, and then leaves
 * it at the first byte of text. TextInputStream hides which buffer delivers the bytes, and
 * InputDiagnostics counts the warnings and limits how many are printed.
 */
#include "base/TextInput.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "base/GzipBuffer.h"

namespace {

const unsigned kWarningsShown = 10;

// 1-based line of the first NUL byte, or 0 when there is none.
unsigned findNulLine(std::istream& in) {
    char buffer[1 << 16];
    unsigned line = 1;
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last, short read sets the fail state but still delivers bytes, so they are searched
        // before the loop tests the stream again.
        std::streamsize got = in.gcount();
        const char* end = buffer + got;
        const char* nul = static_cast<const char*>(memchr(buffer, '\0', size_t(got)));
        // Counting line feeds only up to the NUL makes line the one that holds it.
        const char* stop = nul ? nul : end;
        for (const char* c = buffer; c != stop; ++c)
            if (*c == '\n') ++line;
        if (nul) return line;
    }
    return 0;
}

bool startsWithGzipMagic(std::filebuf& file) {
    char magic[2] = {0, 0};
    const bool gzip = file.sgetn(magic, 2) == 2 && magic[0] == '\x1f' && magic[1] == '\x8b';
    // The two bytes were consumed; a plain file is read on through this same buffer and must start
    // at its first byte.
    file.pubseekpos(0, std::ios::in);
    return gzip;
}

}  // namespace

TextInputStream::TextInputStream() : std::istream(nullptr) {}

TextInputStream::~TextInputStream() = default;

bool TextInputStream::open(const std::string& path) {
    close();
    auto file = std::make_unique<std::filebuf>();
    if (!file->open(path, std::ios::in | std::ios::binary)) {
        setstate(std::ios::failbit);
        return false;
    }
    if (startsWithGzipMagic(*file)) {
        file.reset();
        auto gzip = std::make_unique<GzipBuffer>();
        if (!gzip->open(path)) {
            setstate(std::ios::failbit);
            return false;
        }
        _buffer = std::move(gzip);
        _compressed = true;
    } else {
        _buffer = std::move(file);
    }
    // Installing a buffer also clears the error state that close or an earlier failed open left
    // behind.
    rdbuf(_buffer.get());
    return true;
}

void TextInputStream::close() {
    // Detached before it is freed, so the stream never points at a dead buffer.
    rdbuf(nullptr);
    _buffer.reset();
    _compressed = false;
    _textStart = 0;
}

bool TextInputStream::rewind() {
    // A scan to the end leaves the fail state set, and seekg does nothing while it is.
    clear();
    seekg(0);
    if (_textStart > 0) ignore(_textStart);
    return !fail();
}

std::string TextInputStream::readFault() const {
    // The cast holds because _compressed is set only together with a GzipBuffer.
    if (_compressed) {
        const std::string& fault = static_cast<const GzipBuffer&>(*_buffer).fault();
        if (!fault.empty()) return fault;
    }
    // errno belongs to the latest failed call, so ask right after the read.
    return bad() ? strerror(errno) : "";
}

bool openTextInput(const char* reader, const std::string& path, TextInputStream& in, FILE* notFoundStream,
                   const char* notFound) {
    // A directory opens like a file, but its reads fail, and a read through
    // the stream's buffer throws: it is refused before the first read.
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        fprintf(stderr, "%s: %s: is a directory, not read\n", reader, path.c_str());
        return false;
    }
    if (!in.open(path)) {
        fprintf(notFoundStream, "%s%s\n", notFound, path.c_str());
        return false;
    }
    unsigned nulLine = findNulLine(in);
    // Asked before the NUL result is used and before rewind clears the bad state that tells of a
    // failed read.
    const std::string fault = in.readFault();
    if (!fault.empty()) {
        fprintf(stderr, "%s: %s: cannot be read: %s\n", reader, path.c_str(), fault.c_str());
        in.close();
        return false;
    }
    if (nulLine) {
        fprintf(stderr, "%s: %s:%u: holds a NUL byte: not a text file, not read\n", reader, path.c_str(), nulLine);
        in.close();
        return false;
    }
    in.rewind();
    char mark[3] = {0, 0, 0};
    in.read(mark, 3);
    // A file under three bytes has no mark; the rewind below also clears the failure of that short
    // read.
    in.setTextStart(in.gcount() == 3 && memcmp(mark, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0);
    in.rewind();
    return true;
}

InputDiagnostics::InputDiagnostics(const char* reader, const std::string& path) : _reader(reader), _path(path) {}

void InputDiagnostics::_print(unsigned line, const char* format, va_list args) {
    fprintf(stderr, "%s: %s:%u: ", _reader, _path.c_str(), line);
    vfprintf(stderr, format, args);
    fputc('\n', stderr);
}

void InputDiagnostics::warn(unsigned line, const char* format, ...) {
    // Counts past the limit too, so warnings() gives the full number: the tenth is printed with
    // the notice, the eleventh only counted.
    if (++_warnings > kWarningsShown) return;
    va_list args;
    va_start(args, format);
    _print(line, format, args);
    va_end(args);
    if (_warnings == kWarningsShown)
        fprintf(stderr, "%s: %s: further warnings are only counted\n", _reader, _path.c_str());
}

void InputDiagnostics::error(unsigned line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    _print(line, format, args);
    va_end(args);
}

void InputDiagnostics::summary(const char* format, ...) {
    fprintf(stderr, "%s: %s: ", _reader, _path.c_str());
    va_list args;
    va_start(args, format);
    vfprintf(stderr, format, args);
    va_end(args);
    fputc('\n', stderr);
}

