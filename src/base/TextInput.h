#pragma once
// Opening text inputs, and the located warnings a reader gives about their
// content. Warnings and summaries go to standard error, so the reader's own
// progress lines on standard output keep their form.
#include <cstdarg>
#include <cstdio>
#include <istream>
#include <memory>
#include <string>

// A text input as its lines are read: a plain file, or a gzip file (known by
// its first two bytes, whatever its name) decompressed as it is read.
class TextInputStream : public std::istream {
public:
    TextInputStream();
    ~TextInputStream() override;
    TextInputStream(const TextInputStream&) = delete;
    TextInputStream& operator=(const TextInputStream&) = delete;

    // False when the file cannot be opened.
    bool open(const std::string& path);
    void close();
    bool compressed() const { return _compressed; }
    // Back to the start of the text, past a byte-order mark that opening
    // found; false when the file cannot go back.
    bool rewind();
    // Where the text starts, in bytes from the file's first byte.
    void setTextStart(unsigned bytes) { _textStart = bytes; }
    // Why a read failed, for a stream in the bad state or damaged gzip data;
    // empty while the reads went well.
    std::string readFault() const;

private:
    std::unique_ptr<std::streambuf> _buffer;
    bool _compressed = false;
    unsigned _textStart = 0;
};

// Opens path for reading past a UTF-8 byte-order mark. Returns false when the
// file cannot be opened, after printing notFound and the path on a line of
// notFoundStream (each reader keeps its own text and stream); returns false
// also for a file that is no readable text (a directory, a failed read,
// damaged gzip data, a NUL byte), after printing why on standard error.
bool openTextInput(const char* reader, const std::string& path, TextInputStream& in, FILE* notFoundStream,
                   const char* notFound);

// The located warnings of one reader on one file: "Reader: path:line: text".
// Only the first few are printed, so a file of the wrong kind does not bury
// the console; the reader's summary line gives the full count.
class InputDiagnostics {
public:
    InputDiagnostics(const char* reader, const std::string& path);

    // A doubted or skipped line.
    void warn(unsigned line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // A line that makes the reader fail; always printed.
    void error(unsigned line, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // One closing line: "Reader: path: text".
    void summary(const char* format, ...) __attribute__((format(printf, 2, 3)));

    unsigned warnings() const { return _warnings; }

private:
    void _print(unsigned line, const char* format, va_list args);

    const char* _reader;
    std::string _path;
    unsigned _warnings = 0;
};
