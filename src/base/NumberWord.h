#pragma once
// The one reading of a number that every option, configuration key, state
// line and input file goes through: a word is a number as a whole or not at
// all, so "0,5", "0.5x" and "0x1p-1" are never taken in part.
#include <string_view>

enum class NumberWord {
    kRead,         // value set
    kNotANumber,   // empty, blanks, trailing text, hexadecimal, or a fraction for an integer
    kOutOfRange,   // beyond the type, or negative for an unsigned type
    kUnderflow,    // a nonzero real too small for the type: it would read as 0
    kNotFinite,    // a spelling of NaN or infinity; value is set to it all the same
};

// Integers: an optional sign and decimal digits. Reals: an optional sign,
// decimal digits with an optional point and an optional exponent, or the
// words printf's %g gives for NaN and infinity ("inf", "-nan"); everything
// %g prints reads back. value is left as it was unless kRead or kNotFinite.
// Defined for uint32_t, uint64_t, int64_t, float and double.
template <typename T>
NumberWord readNumberWord(std::string_view word, T& value);

// Why a word was refused, for a reader's message: "not a number", "out of
// range", "too small to tell from 0" or "not a finite number".
const char* numberWordFault(NumberWord read);
