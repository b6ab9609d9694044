#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Adler-32 with every byte taken as a signed value (-128..127), as the work
// files and their names have always carried it; equals standard Adler-32 for
// bytes below 0x80. Chains: pass the previous result as start. Without a
// buffer it returns the start value 1.
uint32_t adler32(uint32_t start, const void* bytes, size_t length);

// Chains adler32 over the bytes of a file, read in fixed-size pieces (so the
// result depends on the content alone). False, checksum unchanged, when the
// file cannot be read.
bool adler32File(const std::string& path, uint32_t& checksum);
