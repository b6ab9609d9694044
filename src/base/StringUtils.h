#pragma once
// Small text and time helpers shared by the readers, the state file and the pool.
#include <string>

// Splits at the first blank: first gets what precedes it, second all that
// follows (further blanks included). Returns false, leaving both untouched,
// when the text holds no blank.
bool splitString(const std::string& text, std::string& first, std::string& second);

// Removes every trailing carriage return and line feed.
void chompNewline(std::string& text);

// Lowercases in place with the C locale's tolower.
void strToLower(std::string& text);

// Cuts the name before its first '|', if any.
void fixProteinName(std::string& name);

// The local time as YYYY-MM-DD_hh-mm-ss.
std::string generateTimestampStr();

// Processors online, at least 1.
unsigned countCPUCores();
