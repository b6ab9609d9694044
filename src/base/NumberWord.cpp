/*
 * Reads a whole word as an integer or a real, or says why it is refused. readNumberWord picks the
 * path by type at compile time. Both paths strip one sign with dropSign, let from_chars read the
 * unsigned magnitude, accept it only if the word was used up to its end, and put the sign back
 * last.
 */
#include "base/NumberWord.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace {

// from_chars takes a leading '-' but no '+'; a second sign is no number.
bool dropSign(std::string_view& word, bool& negative) {
    negative = false;
    if (word.empty() || (word[0] != '+' && word[0] != '-')) return true;
    negative = word[0] == '-';
    word.remove_prefix(1);
    return !word.empty() && word[0] != '+' && word[0] != '-';
}

template <typename T>
NumberWord readInteger(std::string_view word, T& value) {
    bool negative = false;
    if (!dropSign(word, negative)) return NumberWord::kNotANumber;
    uint64_t magnitude = 0;
    const char* end = word.data() + word.size();
    auto [stop, fault] = std::from_chars(word.data(), end, magnitude);
    // Trailing text is tested before the range, so 99999999999999999999x is not a number, while
    // the same digits alone are out of range.
    if (fault == std::errc::invalid_argument || stop != end) return NumberWord::kNotANumber;
    if (fault == std::errc::result_out_of_range) return NumberWord::kOutOfRange;
    if (negative) {
        // "-0" is a valid 0 even for unsigned types, and taking it out here keeps magnitude - 1
        // below from wrapping.
        if (magnitude == 0) {
            value = 0;
            return NumberWord::kRead;
        }
        if (std::is_unsigned_v<T> || magnitude - 1 > uint64_t(std::numeric_limits<T>::max()))
            return NumberWord::kOutOfRange;
        // Reaches the lowest signed value without overflow: magnitude 5 gives -4 - 1 = -5.
        value = T(-int64_t(magnitude - 1) - 1);
        return NumberWord::kRead;
    }
    if (magnitude > uint64_t(std::numeric_limits<T>::max())) return NumberWord::kOutOfRange;
    value = T(magnitude);
    return NumberWord::kRead;
}

template <typename T>
NumberWord readReal(std::string_view word, T& value) {
    bool negative = false;
    if (!dropSign(word, negative)) return NumberWord::kNotANumber;
    T magnitude = 0;
    const char* end = word.data() + word.size();
    auto [stop, fault] = std::from_chars(word.data(), end, magnitude, std::chars_format::general);
    if (stop != end || fault == std::errc::invalid_argument) return NumberWord::kNotANumber;
    if (fault == std::errc::result_out_of_range) {
        // Only the error path pays for telling the two ends apart.
        const double wide = std::strtod(std::string(word).c_str(), nullptr);
        // from_chars reports both ends alike; strtod gives infinity for 1e400 and 0 for 1e-400, so
        // 1 parts them.
        return std::fabs(wide) < 1 ? NumberWord::kUnderflow : NumberWord::kOutOfRange;
    }
    value = negative ? -magnitude : magnitude;
    return std::isfinite(value) ? NumberWord::kRead : NumberWord::kNotFinite;
}

}  // namespace

template <typename T>
NumberWord readNumberWord(std::string_view word, T& value) {
    if constexpr (std::is_integral_v<T>)
        return readInteger(word, value);
    else
        return readReal(word, value);
}

const char* numberWordFault(NumberWord read) {
    switch (read) {
        case NumberWord::kRead: break;
        case NumberWord::kNotANumber: return "not a number";
        case NumberWord::kOutOfRange: return "out of range";
        case NumberWord::kUnderflow: return "too small to tell from 0";
        case NumberWord::kNotFinite: return "not a finite number";
    }
    return "a number";
}

// The template bodies live here, so a further type needs its own line to link.
template NumberWord readNumberWord<uint32_t>(std::string_view, uint32_t&);
template NumberWord readNumberWord<uint64_t>(std::string_view, uint64_t&);
template NumberWord readNumberWord<int64_t>(std::string_view, int64_t&);
template NumberWord readNumberWord<float>(std::string_view, float&);
template NumberWord readNumberWord<double>(std::string_view, double&);
