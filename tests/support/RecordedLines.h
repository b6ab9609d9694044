#pragma once
// State-file lines written and read without a run: what a Serializable
// queues is kept as text, and text is fed back to it line by line.
#include <sstream>
#include <string>

#include "base/StateLines.h"
#include "base/StringUtils.h"

namespace testsupport {

// Each side's lines, each ended by a line feed.
struct RecordedLines : StateLines {
    std::string head;
    std::string tail;
    void AddLine(const std::string& line, bool isHead) override { (isHead ? head : tail) += line + "\n"; }
};

// Splits every line at its first blank, as the state file's replay does, and
// hands it to target. False at the first line it refuses.
inline bool replayLines(Serializable& target, const std::string& text) {
    std::istringstream in(text);
    for (std::string line, cmd, arg; std::getline(in, line);)
        if (!splitString(line, cmd, arg) || !target.unserialize(cmd, arg))
            return false;
    return true;
}

}  // namespace testsupport
