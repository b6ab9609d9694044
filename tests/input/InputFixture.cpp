/*
 * Turns a group's edges into comparable text and loads SIF text through a real file, for the
 * fixture's tests.
 */
#include "InputFixture.h"

#include <algorithm>

std::string describeEdges(const ProteinHolder& holder, unsigned group) {
    std::vector<std::string> words;
    for (auto& entry : holder.nodesByName[group]) {
        for (const Node* target : entry.second->successors) {
            words.push_back(entry.first + ">" + static_cast<const ProteinNode*>(target)->proto->name);
        }
    }
    // Sorting makes the text independent of the order in which nodes and successors are stored.
    std::sort(words.begin(), words.end());
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

void InputFixture::loadSif(ProteinHolder& holder, const char* path, unsigned group, const std::string& text) {
    testsupport::writeFile(path, text);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(holder.ReadNetworkSIF(path, group));
    // Ends the capture, which must happen before a test starts its own.
    testing::internal::GetCapturedStdout();
}
