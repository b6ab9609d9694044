/*
 * Decides whether two paths reach one file by collecting the places each one names and looking for
 * a place in common. collectPlaces records the folder entry and the existing file, then calls
 * itself on the target of a symbolic link.
 */
#include "base/SameFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// One way of naming a file: a folder entry, an existing file, or, when the
// folder cannot be reached, the path as written.
struct Place {
    enum Kind { kEntry, kFile, kText } kind;
    dev_t device;
    ino_t inode;
    std::string name;
    bool operator==(const Place& other) const {
        return kind == other.kind && device == other.device && inode == other.inode && name == other.name;
    }
};

// Far beyond any sane chain; stops a loop of links.
const unsigned kMostLinksFollowed = 40;

void collectPlaces(std::string path, unsigned linksFollowed, std::vector<Place>& places) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const size_t slash = path.rfind('/');
    // "x" lies in ".", "/x" in "/" and "a/x" in "a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat info;
    if (stat(folder.c_str(), &info) == 0)
        places.push_back({Place::kEntry, info.st_dev, info.st_ino, name});
    else
        places.push_back({Place::kText, 0, 0, path});
    // The name stays empty, since hard links share an inode under different names.
    if (stat(path.c_str(), &info) == 0) places.push_back({Place::kFile, info.st_dev, info.st_ino, ""});
    // lstat looks at the link itself, so a dangling link is still followed.
    if (linksFollowed == kMostLinksFollowed || lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return;
    std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : 4096) + 1);
    const ssize_t length = readlink(path.c_str(), target.data(), target.size() - 1);
    if (length <= 0) return;
    std::string next(target.data(), size_t(length));
    // A relative target counts from the link's own folder: a/link pointing to b means a/b.
    if (next[0] != '/' && slash != std::string::npos) next = folder + "/" + next;
    collectPlaces(next, linksFollowed + 1, places);
}

}  // namespace

bool nameSameFile(const std::string& first, const std::string& second) {
    std::vector<Place> firstPlaces, secondPlaces;
    collectPlaces(first, 0, firstPlaces);
    collectPlaces(second, 0, secondPlaces);
    for (const Place& place : firstPlaces)
        for (const Place& other : secondPlaces)
            if (place == other) return true;
    return false;
}
