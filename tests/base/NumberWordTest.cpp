/*
 * Checks the reading of one word as a real or whole number of the field's type. The whole word
 * must be the number: spaces around it, trailing text, hexadecimal and decimal commas are refused.
 * The result tells apart a word that is no number, one too large, one too small to represent and
 * one that is not finite. A refused word leaves the field unchanged, except that nan and infinity
 * are stored although the result is not kRead.
 */
#include "base/NumberWord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Each word as a double and as a float; the value is what the field holds
// afterwards, starting from -7 (left as it was when refused).
TEST(NumberWordTest, RealsAreReadWholeOrRefused) {
    struct Case {
        const char* word;
        NumberWord asDouble;
        double doubleValue;
        NumberWord asFloat;
    };
    // No word in the table reads as -7, so finding it afterwards means the field was not touched.
    const double kept = -7;
    // The limits differ by type: 1e-310 is still a subnormal double but underflows a float, and
    // 1e39 is too large for a float only. "0e-999" is a true zero and no underflow, while 1e-400
    // is a nonzero value lost even in a double.
    const Case cases[] = {
        {"0.5", NumberWord::kRead, 0.5, NumberWord::kRead},
        {"+0.5", NumberWord::kRead, 0.5, NumberWord::kRead},
        {"-1e3", NumberWord::kRead, -1000, NumberWord::kRead},
        {".5", NumberWord::kRead, 0.5, NumberWord::kRead},
        {"5.", NumberWord::kRead, 5, NumberWord::kRead},
        {"1E-06", NumberWord::kRead, 1e-6, NumberWord::kRead},
        {"1e+38", NumberWord::kRead, 1e38, NumberWord::kRead},
        {"-0", NumberWord::kRead, 0, NumberWord::kRead},
        {"0e-999", NumberWord::kRead, 0, NumberWord::kRead},
        {"1e-310", NumberWord::kRead, 1e-310, NumberWord::kUnderflow},
        {"4.94066e-324", NumberWord::kRead, 4.94066e-324, NumberWord::kUnderflow},
        {"1e-400", NumberWord::kUnderflow, kept, NumberWord::kUnderflow},
        {"-1e-400", NumberWord::kUnderflow, kept, NumberWord::kUnderflow},
        {"1e39", NumberWord::kRead, 1e39, NumberWord::kOutOfRange},
        {"1e999", NumberWord::kOutOfRange, kept, NumberWord::kOutOfRange},
        {"-1e999", NumberWord::kOutOfRange, kept, NumberWord::kOutOfRange},
        {"0,5", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"0x1p-1", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"0x10", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"0.5x", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"0.5.7", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"0.5e", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"1e5.5", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {" 0.5", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"0.5 ", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"-", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {".", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"+-1", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"--1", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"abc", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
        {"inf5", NumberWord::kNotANumber, kept, NumberWord::kNotANumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.word + "'");
        double wide = kept;
        float narrow = float(kept);
        EXPECT_EQ(readNumberWord(c.word, wide), c.asDouble);
        // Compares exactly, so the word must give the same double as the literal in the table.
        // -0.0 equals 0 here, which lets "-0" pass without checking its sign.
        EXPECT_EQ(wide, c.doubleValue);
        EXPECT_EQ(readNumberWord(c.word, narrow), c.asFloat);
        // For floats that are read only the result code is checked; the value is compared only
        // when it must have stayed unchanged.
        if (c.asFloat != NumberWord::kRead) {
            EXPECT_EQ(narrow, float(kept));
        }
    }
}

// What printf's %g prints for values that are no number is still read, so a
// caller that can write such a value can take it back; the others refuse it.
TEST(NumberWordTest, NonFiniteSpellingsAreToldApart) {
    for (const char* word : {"inf", "-inf", "nan", "-nan", "Infinity"}) {
        SCOPED_TRACE(word);
        double value = 0;
        EXPECT_EQ(readNumberWord(word, value), NumberWord::kNotFinite);
        EXPECT_FALSE(std::isfinite(value));
        // signbit also sees the sign of a nan, where a comparison with 0 would be false for either
        // sign.
        EXPECT_EQ(std::signbit(value), word[0] == '-');
    }
}

// Every value the writers print with %g (6 digits), the shortest and largest
// of each type included, reads back within the rounding of those digits.
TEST(NumberWordTest, EverythingPercentGPrintsReadsBack) {
    // The extremes survive the cut to 6 digits: the largest double prints as 1.79769e+308, just
    // below the true maximum, so reading it back does not overflow.
    const double values[] = {0.0, 1.0, 0.8, 1e-6, 100.0, 0.3, 123456789.0, -2.5e-17,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(), std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()};
    for (double value : values) {
        char text[32];
        snprintf(text, sizeof text, "%g", value);
        SCOPED_TRACE(text);
        double wide = 0;
        ASSERT_EQ(readNumberWord(text, wide), NumberWord::kRead);
        // The tolerance is relative: 123456789 prints as 1.23457e+08, off by 211 where about 1235
        // is allowed. For 0 it is 0, so that value must come back exactly.
        EXPECT_NEAR(wide, value, std::fabs(value) * 1e-5);
        const double magnitude = std::fabs(value);
        // Only values a float can hold are read into one; the double's own extremes would be
        // refused. The magnitude is used so that negative values are judged alike.
        if (magnitude == 0 || (magnitude >= std::numeric_limits<float>::denorm_min() &&
                               magnitude <= std::numeric_limits<float>::max())) {
            float narrow = 0;
            ASSERT_EQ(readNumberWord(text, narrow), NumberWord::kRead);
        }
    }
}

TEST(NumberWordTest, IntegersAreDigitsWithinTheirType) {
    struct Case {
        const char* word;
        NumberWord asUnsigned;
        uint32_t unsignedValue;
        NumberWord asSigned;
        int64_t signedValue;
    };
    // "007" also reads as 7, so for that word only the result code tells reading from refusal.
    const uint32_t keptU = 7;
    const int64_t keptS = 7;
    // A minus sign is part of the number, so -2 is out of range for the unsigned field and not
    // malformed. The signed range is lopsided: -2^63 is read and 2^63 refused. "12.0" and "1e3"
    // have whole values but are refused, as only a sign and digits may appear.
    const Case cases[] = {
        {"12", NumberWord::kRead, 12, NumberWord::kRead, 12},
        {"+12", NumberWord::kRead, 12, NumberWord::kRead, 12},
        {"007", NumberWord::kRead, 7, NumberWord::kRead, 7},
        {"-0", NumberWord::kRead, 0, NumberWord::kRead, 0},
        {"-2", NumberWord::kOutOfRange, keptU, NumberWord::kRead, -2},
        {"4294967295", NumberWord::kRead, 4294967295u, NumberWord::kRead, 4294967295},
        {"4294967296", NumberWord::kOutOfRange, keptU, NumberWord::kRead, 4294967296},
        {"-9223372036854775808", NumberWord::kOutOfRange, keptU, NumberWord::kRead,
         std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", NumberWord::kOutOfRange, keptU, NumberWord::kOutOfRange, keptS},
        {"99999999999999999999999", NumberWord::kOutOfRange, keptU, NumberWord::kOutOfRange, keptS},
        {"12.9", NumberWord::kNotANumber, keptU, NumberWord::kNotANumber, keptS},
        {"12.0", NumberWord::kNotANumber, keptU, NumberWord::kNotANumber, keptS},
        {"1e3", NumberWord::kNotANumber, keptU, NumberWord::kNotANumber, keptS},
        {"12abc", NumberWord::kNotANumber, keptU, NumberWord::kNotANumber, keptS},
        {"0x10", NumberWord::kNotANumber, keptU, NumberWord::kNotANumber, keptS},
        {" 12", NumberWord::kNotANumber, keptU, NumberWord::kNotANumber, keptS},
        {"", NumberWord::kNotANumber, keptU, NumberWord::kNotANumber, keptS},
        {"+", NumberWord::kNotANumber, keptU, NumberWord::kNotANumber, keptS},
        {"-+1", NumberWord::kNotANumber, keptU, NumberWord::kNotANumber, keptS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.word + "'");
        uint32_t narrow = keptU;
        int64_t wide = keptS;
        EXPECT_EQ(readNumberWord(c.word, narrow), c.asUnsigned);
        EXPECT_EQ(narrow, c.unsignedValue);
        EXPECT_EQ(readNumberWord(c.word, wide), c.asSigned);
        EXPECT_EQ(wide, c.signedValue);
    }
    // The widest type is checked apart: 2^64 - 1 is read and 2^64, one more, is out of range.
    uint64_t widest = 0;
    EXPECT_EQ(readNumberWord("18446744073709551615", widest), NumberWord::kRead);
    EXPECT_EQ(widest, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(readNumberWord("18446744073709551616", widest), NumberWord::kOutOfRange);
}

}  // namespace
