// State lines travel between processes as words: every length of a last
// word, and words that are not such a text, are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "islands/ProcessLink.h"

TEST(ProcessLink, TextSurvivesTheTripAsWords) {
    for (const std::string& text : {std::string(), std::string("A"), std::string("AG"), std::string("AGE"),
                                   std::string("AGENT 1 2 \nAGENT_LIFE 3\n"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(text);
        const std::vector<uint32_t> words = wordsOfText(text);
        EXPECT_EQ(words.size(), 1 + (text.size() + 3) / 4);
        std::string back = "left over";
        ASSERT_TRUE(textOfWords(words, back));
        EXPECT_EQ(back, text);
    }
}

TEST(ProcessLink, WordsOfAnotherLengthAreNoText) {
    const std::vector<std::vector<uint32_t>> refused = {{}, {5, 0}, {4, 0, 0}, {0, 0}, {0xFFFFFFFFu}};
    for (const std::vector<uint32_t>& words : refused) {
        SCOPED_TRACE(words.size());
        std::string text = "kept";
        EXPECT_FALSE(textOfWords(words, text));
        EXPECT_EQ(text, "kept");
    }
}
