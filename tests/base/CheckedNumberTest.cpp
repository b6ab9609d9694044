/*
 * Checks the reading of a number from text into a typed field, with the complaint printed when the
 * text is refused. The field's type, or an explicit minimum and maximum, sets the accepted range,
 * and a refused text leaves the field alone. The tests capture stdout around the calls and compare
 * the exact messages, so a change of wording breaks them. A NumberSource in scope adds a place,
 * such as a file and line, in front of the name in the message.
 */
#include "base/CheckedNumber.h"

#include <gtest/gtest.h>

#include <string>

// Every refusal says why; the word itself is read by readNumberWord.
TEST(CheckedNumberTest, IntegersAreReadWholeAndMustFit) {
    struct Case {
        const char* text;
        NumberCheck check;
        uint32_t value;  // of the field afterwards; it starts at 7
        // The end of the message, after the quoted text; empty where the text is accepted and
        // nothing may be printed.
        const char* why;
    };
    // 4294967295 is 2^32 - 1, the largest uint32_t, and one more is refused. "-1" is a whole
    // number and so out of range, while "12.9" and "0,5" are no whole numbers at all, though they
    // begin with digits.
    const Case cases[] = {
        {"12", NumberCheck::kFits, 12, ""},
        {"-0", NumberCheck::kFits, 0, ""},
        {"4294967295", NumberCheck::kFits, 4294967295u, ""},
        {"4294967296", NumberCheck::kOutOfRange, 7, "is out of range (0 to 4294967295)"},
        {"-1", NumberCheck::kOutOfRange, 7, "is out of range (0 to 4294967295)"},
        {"99999999999999999999999", NumberCheck::kOutOfRange, 7, "is out of range (0 to 4294967295)"},
        {"  +12abc", NumberCheck::kNotANumber, 7, "is not a whole number"},
        {"12.9", NumberCheck::kNotANumber, 7, "is not a whole number"},
        {"0,5", NumberCheck::kNotANumber, 7, "is not a whole number"},
        {"", NumberCheck::kNotANumber, 7, "is not a whole number"},
        {"lots", NumberCheck::kNotANumber, 7, "is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No accepted case yields 7, so a 7 afterwards proves that the field was not written.
        uint32_t field = 7;
        testing::internal::CaptureStdout();
        EXPECT_EQ(checkedNumber(c.text, "Option \"n\"", field), c.check);
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(field, c.value);
        EXPECT_EQ(output, c.check == NumberCheck::kFits
                              ? ""
                              : "Error: Option \"n\": \"" + std::string(c.text) + "\" " + c.why + "\n");
    }
}

TEST(CheckedNumberTest, RangesBoundTheAcceptedValues) {
    uint64_t wide = 0;
    EXPECT_EQ(checkedNumber("18446744073709551615", "n", wide), NumberCheck::kFits);
    EXPECT_EQ(wide, 18446744073709551615u);
    // One capture spans three refusals, so their order is checked along with their text.
    testing::internal::CaptureStdout();
    EXPECT_EQ(checkedNumber("18446744073709551616", "n", wide), NumberCheck::kOutOfRange);
    uint32_t pop = 5;
    // The explicit bounds take the place of the type's own, in the check and in the message: 0
    // would fit a uint32_t but lies below 1.
    EXPECT_EQ(checkedNumber<uint32_t>("0", "Option \"pop\"", 1, 10, pop), NumberCheck::kOutOfRange);
    EXPECT_EQ(checkedNumber<uint32_t>("11", "Option \"pop\"", 1, 10, pop), NumberCheck::kOutOfRange);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: n: \"18446744073709551616\" is out of range (0 to 18446744073709551615)\n"
              "Error: Option \"pop\": \"0\" is out of range (1 to 10)\n"
              "Error: Option \"pop\": \"11\" is out of range (1 to 10)\n");
    // The upper bound belongs to the range: 10 passes where 11 was refused.
    EXPECT_EQ(checkedNumber<uint32_t>("10", "Option \"pop\"", 1, 10, pop), NumberCheck::kFits);
    EXPECT_EQ(pop, 10u);
}

TEST(CheckedNumberTest, RealsMustBeFiniteWholeWordsInTheirType) {
    struct Case {
        const char* text;
        NumberCheck asDouble;
        NumberCheck asFloat;
        const char* floatWhy;  // the message of the float field
    };
    // The same text can fit one type and not the other: 1e39 is above the float maximum of about
    // 3.4e38, and -1e-300 is too close to 0 for a float but not for a double. Spellings of nan and
    // infinity count as out of range with their own message, while "inf5" is no number.
    const Case cases[] = {
        {"0.25", NumberCheck::kFits, NumberCheck::kFits, ""},
        {"-1e-300", NumberCheck::kFits, NumberCheck::kOutOfRange, "is too small to tell from 0"},
        {"1e39", NumberCheck::kFits, NumberCheck::kOutOfRange,
         "is out of range (-3.40282e+38 to 3.40282e+38)"},
        {"-1e999", NumberCheck::kOutOfRange, NumberCheck::kOutOfRange,
         "is out of range (-3.40282e+38 to 3.40282e+38)"},
        {"1e-400", NumberCheck::kOutOfRange, NumberCheck::kOutOfRange, "is too small to tell from 0"},
        {"nan", NumberCheck::kOutOfRange, NumberCheck::kOutOfRange, "is not a finite number"},
        {"-Infinity", NumberCheck::kOutOfRange, NumberCheck::kOutOfRange, "is not a finite number"},
        {"2.5abc", NumberCheck::kNotANumber, NumberCheck::kNotANumber, "is not a number"},
        {"0x1p-1", NumberCheck::kNotANumber, NumberCheck::kNotANumber, "is not a number"},
        {"inf5", NumberCheck::kNotANumber, NumberCheck::kNotANumber, "is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double wide = 0;
        float narrow = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(checkedNumber(c.text, "n", wide), c.asDouble);
        // Ends the capture and drops the double's message; only the float's is compared.
        testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        EXPECT_EQ(checkedNumber(c.text, "n", narrow), c.asFloat);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  c.asFloat == NumberCheck::kFits ? "" : "Error: n: \"" + std::string(c.text) + "\" " + c.floatWhy + "\n");
    }
}

TEST(CheckedNumberTest, MessagesNameTheInnermostSource) {
    double value = 0;
    testing::internal::CaptureStdout();
    {
        NumberSource line("a.state:12");
        checkedNumber("nan", "AGENT_HEALTH", value);
        {
            // The inner source hides the outer one until its block ends: the second message lacks
            // a.state:12 and the third has it again.
            NumberSource none("");
            checkedNumber("1e999", "Setting x", value);
        }
        checkedNumber("-inf", "AGENT_HEALTH", value);
    }
    checkedNumber("inf", "Setting x", value);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: a.state:12: AGENT_HEALTH: \"nan\" is not a finite number\n"
              "Error: Setting x: \"1e999\" is out of range (-1.79769e+308 to 1.79769e+308)\n"
              "Error: a.state:12: AGENT_HEALTH: \"-inf\" is not a finite number\n"
              "Error: Setting x: \"inf\" is not a finite number\n");
    // None of the four refusals wrote to the field.
    EXPECT_EQ(value, 0.0);
}
