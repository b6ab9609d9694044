/*
 * Counts a state file's lines that begin with "ISLAND" and a blank, replaying none.
 */
#include "main/StateIslands.h"

#include <fstream>

unsigned islandsInState(const std::string& path) {
    std::ifstream in(path);
    unsigned islands = 0;
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 7, "ISLAND ") == 0) ++islands;
    return islands;
}
