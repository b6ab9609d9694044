#include "base/CheckedNumber.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>

namespace {

// Base-10 digits after optional white space and sign; overflow tells that the
// magnitude went beyond 64 bits.
NumberCheck readInteger(const char* text, bool& negative, bool& overflow, uint64_t& magnitude) {
    const char* cursor = text;
    while (isspace(static_cast<unsigned char>(*cursor))) ++cursor;
    negative = *cursor == '-';
    if (*cursor == '-' || *cursor == '+') ++cursor;
    if (!isdigit(static_cast<unsigned char>(*cursor))) return NumberCheck::kNotANumber;
    magnitude = 0;
    overflow = false;
    const uint64_t limit = std::numeric_limits<uint64_t>::max();
    for (; isdigit(static_cast<unsigned char>(*cursor)); ++cursor) {
        unsigned digit = unsigned(*cursor - '0');
        if (magnitude > (limit - digit) / 10) overflow = true;
        else magnitude = magnitude * 10 + digit;
    }
    return NumberCheck::kFits;
}

// The stream reports an overflow by failing with the largest finite value.
template <typename T>
NumberCheck readReal(const char* text, T& value) {
    std::istringstream stream(text);
    if (stream >> value) return NumberCheck::kFits;
    T largest = std::numeric_limits<T>::max();
    if (value == largest || value == -largest) return NumberCheck::kOutOfRange;
    return NumberCheck::kNotANumber;
}

// "place: " of the innermost living NumberSource, or empty.
std::string sourcePlace;

void printOutOfRange(const char* text, const char* name, const std::string& min, const std::string& max) {
    printf("Error: %s%s: \"%s\" is out of range (%s to %s)\n", sourcePlace.c_str(), name, text, min.c_str(),
           max.c_str());
}

// The stream refuses "nan" and "inf" as no number at all, but they are numbers
// that no field can use; an overflow (ERANGE) is left to the range check.
bool spellsNonFinite(const char* text) {
    errno = 0;
    char* end = nullptr;
    double value = strtod(text, &end);
    return end != text && !std::isfinite(value) && errno != ERANGE;
}

std::string shortest(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

template <typename T>
NumberCheck checkedNumber(const char* text, const char* name, T min, T max, T& field) {
    if constexpr (std::is_integral_v<T>) {
        bool negative = false, overflow = false;
        uint64_t magnitude = 0;
        if (readInteger(text, negative, overflow, magnitude) == NumberCheck::kNotANumber)
            return NumberCheck::kNotANumber;
        if (overflow || (negative && magnitude != 0) || magnitude < min || magnitude > max) {
            printOutOfRange(text, name, std::to_string(min), std::to_string(max));
            return NumberCheck::kOutOfRange;
        }
        field = T(magnitude);
    } else {
        if (spellsNonFinite(text)) {
            printf("Error: %s%s: \"%s\" is not a finite number\n", sourcePlace.c_str(), name, text);
            return NumberCheck::kOutOfRange;
        }
        T value = 0;
        NumberCheck read = readReal(text, value);
        if (read == NumberCheck::kFits && (value < min || value > max)) read = NumberCheck::kOutOfRange;
        if (read == NumberCheck::kOutOfRange) printOutOfRange(text, name, shortest(min), shortest(max));
        if (read != NumberCheck::kFits) return read;
        field = value;
    }
    return NumberCheck::kFits;
}

template <typename T>
NumberCheck checkedNumber(const char* text, const char* name, T& field) {
    return checkedNumber(text, name, std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max(), field);
}

NumberSource::NumberSource(const std::string& place) : _outer(sourcePlace) {
    sourcePlace = place.empty() ? "" : place + ": ";
}

NumberSource::~NumberSource() { sourcePlace = _outer; }

template NumberCheck checkedNumber<uint32_t>(const char*, const char*, uint32_t, uint32_t, uint32_t&);
template NumberCheck checkedNumber<uint64_t>(const char*, const char*, uint64_t, uint64_t, uint64_t&);
template NumberCheck checkedNumber<float>(const char*, const char*, float, float, float&);
template NumberCheck checkedNumber<double>(const char*, const char*, double, double, double&);
template NumberCheck checkedNumber<uint32_t>(const char*, const char*, uint32_t&);
template NumberCheck checkedNumber<uint64_t>(const char*, const char*, uint64_t&);
template NumberCheck checkedNumber<float>(const char*, const char*, float&);
template NumberCheck checkedNumber<double>(const char*, const char*, double&);
