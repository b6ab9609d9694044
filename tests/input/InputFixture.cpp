#include "InputFixture.h"

#include <dirent.h>

#include <algorithm>

std::string describeEdges(const ProteinHolder& holder, unsigned group) {
    std::vector<std::string> words;
    for (auto& entry : holder.nodesByName[group]) {
        for (const Node* target : entry.second->successors) {
            words.push_back(entry.first + ">" + static_cast<const ProteinNode*>(target)->proto->name);
        }
    }
    std::sort(words.begin(), words.end());
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

std::vector<std::string> filesIn(const std::string& path) {
    std::vector<std::string> names;
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr) return names;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}
