#pragma once
// Opening text inputs, and the located warnings a reader gives about their
// content. Warnings and summaries go to standard error, so the reader's own
// progress lines on standard output keep their form.
#include <cstdarg>
#include <fstream>
#include <string>

enum class TextOpenResult { kOpened, kNotFound, kNotText };

// Opens path for reading past a UTF-8 byte-order mark. kNotFound prints
// nothing (each reader has its own message); kNotText, after printing why
// (a directory, a failed read, or the line of the first NUL byte), means the
// file is no readable text and must not be read.
TextOpenResult openTextInput(const char* reader, const std::string& path, std::ifstream& in);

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

enum class NumberParse { kFinite, kNotANumber, kNotFinite };

// strtod over the whole word; NaN, infinities and numbers beyond the range of
// double are kNotFinite, and only kFinite sets value.
NumberParse parseNumber(const std::string& word, double& value);
