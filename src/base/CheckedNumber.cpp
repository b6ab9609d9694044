/*
 * Turns text into a number of the field's type, checks its range, and prints a line for each
 * refusal. Parsing is left to readNumberWord; the code here adds the range test and the wording.
 * The message prefix is one shared string that NumberSource objects set and restore, so nested
 * sources must end in reverse order, as scoped objects do.
 */
#include "base/CheckedNumber.h"

#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>

#include "base/NumberWord.h"

namespace {

// "place: " of the innermost living NumberSource, or empty.
std::string sourcePlace;

template <typename T>
std::string shortest(T value) {
    // The stream's default six significant digits apply to real limits, so the largest float
    // prints as 3.40282e+38.
    std::ostringstream text;
    if constexpr (std::is_integral_v<T>)
        text << value;
    else
        text << double(value);
    return text.str();
}

void printRefusal(const char* text, const char* name, const std::string& why) {
    printf("Error: %s%s: \"%s\" %s\n", sourcePlace.c_str(), name, text, why.c_str());
}

}  // namespace

template <typename T>
NumberCheck checkedNumber(const char* text, const char* name, T min, T max, T& field) {
    T value = 0;
    NumberWord read = readNumberWord(text, value);
    // The range is tested only after a successful read, and both limits are allowed: with 1 to 10,
    // 10 fits and 11 is refused.
    if (read == NumberWord::kRead && (value < min || value > max)) read = NumberWord::kOutOfRange;
    switch (read) {
        // The only place that writes the field, so every refusal leaves it untouched.
        case NumberWord::kRead: field = value; return NumberCheck::kFits;
        case NumberWord::kNotANumber:
            printRefusal(text, name, std::is_integral_v<T> ? "is not a whole number" : "is not a number");
            return NumberCheck::kNotANumber;
        case NumberWord::kOutOfRange:
            printRefusal(text, name, "is out of range (" + shortest(min) + " to " + shortest(max) + ")");
            break;
        case NumberWord::kUnderflow: printRefusal(text, name, "is too small to tell from 0"); break;
        case NumberWord::kNotFinite: printRefusal(text, name, "is not a finite number"); break;
    }
    // Reached by the three cases that break: out of range, underflow and not finite.
    return NumberCheck::kOutOfRange;
}

template <typename T>
NumberCheck checkedNumber(const char* text, const char* name, T& field) {
    // lowest() rather than min(), which for float and double is the smallest positive normal value
    // and would refuse 0 and negatives.
    return checkedNumber(text, name, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), field);
}

NumberSource::NumberSource(const std::string& place) : _outer(sourcePlace) {
    sourcePlace = place.empty() ? "" : place + ": ";
}

NumberSource::~NumberSource() { sourcePlace = _outer; }

// The template bodies live in this source file, so other files can link only against the types
// instantiated here.
template NumberCheck checkedNumber<uint32_t>(const char*, const char*, uint32_t, uint32_t, uint32_t&);
template NumberCheck checkedNumber<uint64_t>(const char*, const char*, uint64_t, uint64_t, uint64_t&);
template NumberCheck checkedNumber<float>(const char*, const char*, float, float, float&);
template NumberCheck checkedNumber<double>(const char*, const char*, double, double, double&);
template NumberCheck checkedNumber<uint32_t>(const char*, const char*, uint32_t&);
template NumberCheck checkedNumber<uint64_t>(const char*, const char*, uint64_t&);
template NumberCheck checkedNumber<float>(const char*, const char*, float&);
template NumberCheck checkedNumber<double>(const char*, const char*, double&);
