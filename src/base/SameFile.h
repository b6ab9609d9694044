#pragma once
// Whether two paths name one file, for files that need not exist yet: a
// write through either would land on the other.
#include <string>

// True when the paths name the same folder entry (the folder's identity plus
// the name, so "./x" and "x", or a name reached through a linked folder),
// the same existing file (hard links), or either is a symbolic link that
// leads, even dangling, to the other.
bool nameSameFile(const std::string& first, const std::string& second);
