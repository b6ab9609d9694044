#pragma once
// A registry with default settings inside its own scratch directory, where
// the work files of the code under test land.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/ProteinHolder.h"
#include "settings/UserSettings.h"
#include "support/TestSupport.h"

// The group's edges as sorted "A>B" words joined by blanks.
std::string describeEdges(const ProteinHolder& holder, unsigned group);

// Names of the files in a directory, sorted.
std::vector<std::string> filesIn(const std::string& directory);

class InputFixture : public ::testing::Test {
protected:
    std::string edges(unsigned group) const { return describeEdges(proteins, group); }

    std::vector<std::string> files() const { return filesIn(dir.path()); }

    testsupport::ScopedTempDir dir;
    UserSettings settings;
    ProteinHolder proteins{settings};
};
