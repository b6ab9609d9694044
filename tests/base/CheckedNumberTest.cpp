#include "base/CheckedNumber.h"

#include <gtest/gtest.h>

#include <string>

TEST(CheckedNumberTest, IntegersAreReadAsStrtolReadsThemAndMustFit) {
    struct Case {
        const char* text;
        NumberCheck check;
        uint32_t value;  // of the field afterwards; it starts at 7
    };
    const Case cases[] = {
        {"12", NumberCheck::kFits, 12},
        {"  +12abc", NumberCheck::kFits, 12},
        {"12.9", NumberCheck::kFits, 12},
        {"-0", NumberCheck::kFits, 0},
        {"4294967295", NumberCheck::kFits, 4294967295u},
        {"4294967296", NumberCheck::kOutOfRange, 7},
        {"-1", NumberCheck::kOutOfRange, 7},
        {"-4294967295", NumberCheck::kOutOfRange, 7},
        {"99999999999999999999999", NumberCheck::kOutOfRange, 7},
        {"", NumberCheck::kNotANumber, 7},
        {"-", NumberCheck::kNotANumber, 7},
        {"lots", NumberCheck::kNotANumber, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t field = 7;
        testing::internal::CaptureStdout();
        EXPECT_EQ(checkedNumber(c.text, "Option \"n\"", field), c.check);
        std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(field, c.value);
        EXPECT_EQ(output, c.check == NumberCheck::kOutOfRange
                              ? "Error: Option \"n\": \"" + std::string(c.text) + "\" is out of range (0 to 4294967295)\n"
                              : "");
    }
}

TEST(CheckedNumberTest, RangesBoundTheAcceptedValues) {
    uint64_t wide = 0;
    EXPECT_EQ(checkedNumber("18446744073709551615", "n", wide), NumberCheck::kFits);
    EXPECT_EQ(wide, 18446744073709551615u);
    testing::internal::CaptureStdout();
    EXPECT_EQ(checkedNumber("18446744073709551616", "n", wide), NumberCheck::kOutOfRange);
    uint32_t pop = 5;
    EXPECT_EQ(checkedNumber<uint32_t>("0", "Option \"pop\"", 1, 10, pop), NumberCheck::kOutOfRange);
    EXPECT_EQ(checkedNumber<uint32_t>("11", "Option \"pop\"", 1, 10, pop), NumberCheck::kOutOfRange);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: n: \"18446744073709551616\" is out of range (0 to 18446744073709551615)\n"
              "Error: Option \"pop\": \"0\" is out of range (1 to 10)\n"
              "Error: Option \"pop\": \"11\" is out of range (1 to 10)\n");
    EXPECT_EQ(checkedNumber<uint32_t>("10", "Option \"pop\"", 1, 10, pop), NumberCheck::kFits);
    EXPECT_EQ(pop, 10u);
}

// Reals keep the stream's reading; one that overflows its type does not fit.
TEST(CheckedNumberTest, RealsMustBeFiniteInTheirType) {
    struct Case {
        const char* text;
        NumberCheck asDouble;
        NumberCheck asFloat;
    };
    const Case cases[] = {
        {"2.5abc", NumberCheck::kFits, NumberCheck::kFits},
        {"-1e-300", NumberCheck::kFits, NumberCheck::kFits},
        {"1e39", NumberCheck::kFits, NumberCheck::kOutOfRange},
        {"-1e999", NumberCheck::kOutOfRange, NumberCheck::kOutOfRange},
        {"nan", NumberCheck::kOutOfRange, NumberCheck::kOutOfRange},
        {"-Infinity", NumberCheck::kOutOfRange, NumberCheck::kOutOfRange},
        {"inf5", NumberCheck::kOutOfRange, NumberCheck::kOutOfRange},
        {"abc", NumberCheck::kNotANumber, NumberCheck::kNotANumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double wide = 0;
        float narrow = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(checkedNumber(c.text, "n", wide), c.asDouble);
        EXPECT_EQ(checkedNumber(c.text, "n", narrow), c.asFloat);
        testing::internal::GetCapturedStdout();
    }
}

TEST(CheckedNumberTest, MessagesNameTheInnermostSource) {
    double value = 0;
    testing::internal::CaptureStdout();
    {
        NumberSource line("a.state:12");
        checkedNumber("nan", "AGENT_HEALTH", value);
        {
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
    EXPECT_EQ(value, 0.0);
}
