#pragma once
// A registry with default settings inside its own scratch directory, where
// the work files of the code under test land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/ProteinHolder.h"
#include "support/DirectoryListing.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"

// The group's edges as sorted "A>B" words joined by blanks.
std::string describeEdges(const ProteinHolder& holder, unsigned group);

class InputFixture : public ::testing::Test {
protected:
    std::string edges(unsigned group) const { return describeEdges(proteins, group); }

    std::vector<std::string> files() const { return directoryEntries(dir.path()); }

    // Writes the SIF text to path and loads it into the holder's group,
    // discarding the reader's output.
    static void loadSif(ProteinHolder& holder, const char* path, unsigned group, const std::string& text);

    testsupport::ScopedTempDir dir;
    UserSettings settings;
    ProteinHolder proteins{settings};
};
