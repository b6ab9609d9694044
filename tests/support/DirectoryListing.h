#pragma once
// Lists a directory's entries (without . and ..) in name order, to check that
// a save left no temporary file behind.
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

inline std::vector<std::string> directoryEntries(const std::string& path) {
    std::vector<std::string> names;
    DIR* dir = opendir(path.c_str());
    if (!dir) return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
