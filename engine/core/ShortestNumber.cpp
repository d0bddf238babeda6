#include "engine/core/ShortestNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

template <class Number>
Number ReadBack(const char* text);
template <>
float ReadBack<float>(const char* text) { return std::strtof(text, nullptr); }
template <>
double ReadBack<double>(const char* text) { return std::strtod(text, nullptr); }

// The fewest significant digits that read back as `value`, as printf's "%.*e" writes them.
template <class Number>
void ShortestScientific(Number value, int maxDigits, char* text) {
    for (int digits = 1; digits < maxDigits; ++digits) {
        std::snprintf(text, kShortestNumberChars, "%.*e", digits - 1, static_cast<double>(value));
        if (ReadBack<Number>(text) == value) return;
    }
    std::snprintf(text, kShortestNumberChars, "%.*e", maxDigits - 1, static_cast<double>(value));
}

// The same digits in fixed notation (1.5e-3 is 0.0015, 1.5e+3 is 1500), or 0 when that cannot be
// the shorter form; returns the length written into `fixed` (room for 3 * kShortestNumberChars).
// A whole number is written with all of its exact digits, as std::to_chars does: 22531205120, not
// the shortest digits padded with zeros (22531205000).
std::size_t FixedForm(double value, const char* scientific, char* fixed) {
    const char* cursor = scientific;
    const bool negative = *cursor == '-';
    if (negative) ++cursor;
    char digits[kShortestNumberChars];
    int digitCount = 0;
    for (; *cursor != 'e'; ++cursor) {
        if (*cursor != '.') digits[digitCount++] = *cursor;
    }
    const int exponent = std::atoi(cursor + 1);
    constexpr int kLongest = static_cast<int>(kShortestNumberChars);
    if (exponent >= kLongest || exponent <= -kLongest) return 0;

    if (exponent >= 0 && exponent + 1 >= digitCount) {
        return static_cast<std::size_t>(std::snprintf(fixed, 3 * kShortestNumberChars, "%.0f", value));
    }
    char* out = fixed;
    if (negative) *out++ = '-';
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int zero = 0; zero < -exponent - 1; ++zero) *out++ = '0';
        for (int i = 0; i < digitCount; ++i) *out++ = digits[i];
    } else {
        for (int i = 0; i < digitCount; ++i) {
            if (i == exponent + 1) *out++ = '.';
            *out++ = digits[i];
        }
    }
    return static_cast<std::size_t>(out - fixed);
}

// As std::to_chars writes what is not a finite number.
char* WriteNonFinite(char* first, double value) {
    const char* text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    const std::size_t length = std::strlen(text);
    std::memcpy(first, text, length);
    return first + length;
}

template <class Number>
char* WriteShortest(char* first, Number value, int maxDigits) {
    if (!std::isfinite(value)) return WriteNonFinite(first, static_cast<double>(value));
    char scientific[kShortestNumberChars];
    ShortestScientific(value, maxDigits, scientific);
    const std::size_t scientificLength = std::strlen(scientific);
    char fixed[3 * kShortestNumberChars];
    const std::size_t fixedLength = FixedForm(static_cast<double>(value), scientific, fixed);
    const bool fixedWins = fixedLength != 0 && fixedLength <= scientificLength;
    const std::size_t length = fixedWins ? fixedLength : scientificLength;
    std::memcpy(first, fixedWins ? fixed : scientific, length);
    return first + length;
}

}  // namespace

namespace detail {
char* WriteShortestFromPrintf(char* first, float value) { return WriteShortest(first, value, 9); }
char* WriteShortestFromPrintf(char* first, double value) { return WriteShortest(first, value, 17); }
}  // namespace detail

#if defined(__cpp_lib_to_chars)
char* WriteShortestNumber(char* first, float value) {
    return std::to_chars(first, first + kShortestNumberChars, value).ptr;
}
char* WriteShortestNumber(char* first, double value) {
    return std::to_chars(first, first + kShortestNumberChars, value).ptr;
}
#else
char* WriteShortestNumber(char* first, float value) { return detail::WriteShortestFromPrintf(first, value); }
char* WriteShortestNumber(char* first, double value) { return detail::WriteShortestFromPrintf(first, value); }
#endif

}  // namespace engine
