#pragma once
// The one conversion that every numeric option, configuration key and
// state-file number goes through: a number that does not fit its field is
// refused with a message naming the field and the range, never wrapped.
#include <cstdint>
#include <string>

enum class NumberCheck {
    kFits,        // stored in the field
    kNotANumber,  // refused with a printed message: not a number as a whole word
    kOutOfRange,  // refused with a printed message: out of range, too small to tell from 0, NaN or infinite
};

// Reads text as one whole word (readNumberWord: no blanks, no trailing
// text, no hexadecimal; an integer field takes digits only) and stores it
// into field when it lies within [min, max]. Otherwise field is left as it
// was and a line says why: "Error: <name>: "<text>" is not a number" (or
// "... is not a whole number" for an integer field), "... is out of range
// (<min> to <max>)", "... is too small to tell from 0" or "... is not a
// finite number". name says where the text came from, e.g. Option "pop" or
// Setting maxAgents. Defined for uint32_t, uint64_t, float and double; a
// real range must be finite.
template <typename T>
NumberCheck checkedNumber(const char* text, const char* name, T min, T max, T& field);

// checkedNumber over the whole range of the field's type.
template <typename T>
NumberCheck checkedNumber(const char* text, const char* name, T& field);

// While one lives, the messages above begin with its place, e.g. the file
// and line of a state-file line ("Error: a.state:12: AGENT_HEALTH: ...");
// an empty place stands for numbers from no file. Main thread only.
class NumberSource {
public:
    explicit NumberSource(const std::string& place);
    // Gives back the place that was in force before.
    ~NumberSource();
    NumberSource(const NumberSource&) = delete;
    NumberSource& operator=(const NumberSource&) = delete;

private:
    std::string _outer;
};
