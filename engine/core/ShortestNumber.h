#pragma once
// The shortest decimal text that reads back as the same number, exactly as std::to_chars writes
// it without a format (fixed or scientific, whichever is shorter; fixed on a tie), and reading it
// back as std::from_chars does. Standard libraries without the floating-point std::to_chars and
// std::from_chars (the browser toolchain's) get the same results from printf's correctly rounded
// digits and strtof.

#include <cstddef>

namespace engine {

/// Room for the longest text either overload writes, with some to spare.
inline constexpr std::size_t kShortestNumberChars = 32;

/// Writes `value` into [first, first + kShortestNumberChars) and returns the end of the text.
/// The text is not terminated; infinities and NaNs read "inf", "-inf", "nan", "-nan".
char* WriteShortestNumber(char* first, float value);
char* WriteShortestNumber(char* first, double value);

/// Reads a decimal number from the start of [first, last) as std::from_chars does (an optional
/// '-', digits with an optional point, an optional exponent; no leading spaces or '+'). Returns
/// the end of what was read, or nullptr when no number starts there.
const char* ReadNumber(const char* first, const char* last, float& value);
const char* ReadNumber(const char* first, const char* last, double& value);

namespace detail {
/// The printf-based writer, built everywhere so that it can be checked against std::to_chars.
char* WriteShortestFromPrintf(char* first, float value);
char* WriteShortestFromPrintf(char* first, double value);
/// The strtof/strtod-based reader, likewise checked against std::from_chars.
const char* ReadNumberFromCLibrary(const char* first, const char* last, float& value);
const char* ReadNumberFromCLibrary(const char* first, const char* last, double& value);
}  // namespace detail

}  // namespace engine
