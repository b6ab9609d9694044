#pragma once
// The one conversion that every numeric option, configuration key and
// state-file number goes through: a number that does not fit its field is
// refused with a message naming the field and the range, never wrapped.
#include <cstdint>

enum class NumberCheck {
    kFits,        // stored in the field
    kNotANumber,  // nothing printed: the caller gives such text its own meaning
    kOutOfRange,  // the range message was printed
};

// Reads an integer as strtol does in base 10 (leading white space, an
// optional sign, digits; whatever follows is ignored) or a real number as a
// formatted stream extraction does, and stores it into field when it lies
// within [min, max]. Otherwise field is left as it was; a number outside the
// range prints "Error: <name>: "<text>" is out of range (<min> to <max>)".
// name says where the text came from, e.g. Option "pop" or Setting maxAgents.
// Defined for uint32_t, uint64_t, float and double; a real range must be
// finite, so an overflowing real is out of range as well.
template <typename T>
NumberCheck checkedNumber(const char* text, const char* name, T min, T max, T& field);

// checkedNumber over the whole range of the field's type.
template <typename T>
NumberCheck checkedNumber(const char* text, const char* name, T& field);
