#pragma once
// What kind of search a state file was saved by, read before the search is
// built: a ring's state must be resumed by a ring, or its islands are lost.
#include <string>

// The number of islands the state file holds (its "ISLAND" lines); 0 when
// it holds none or cannot be read (the load then reports it).
unsigned islandsInState(const std::string& path);
