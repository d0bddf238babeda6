#pragma once
// The shortest decimal text that reads back as the same number, exactly as std::to_chars writes
// it without a format (fixed or scientific, whichever is shorter; fixed on a tie). Standard
// libraries without the floating-point std::to_chars (the browser toolchain's) get the same text
// from printf's correctly rounded digits.

#include <cstddef>

namespace engine {

/// Room for the longest text either overload writes, with some to spare.
inline constexpr std::size_t kShortestNumberChars = 32;

/// Writes `value` into [first, first + kShortestNumberChars) and returns the end of the text.
/// The text is not terminated; infinities and NaNs read "inf", "-inf", "nan", "-nan".
char* WriteShortestNumber(char* first, float value);
char* WriteShortestNumber(char* first, double value);

namespace detail {
/// The printf-based writer, built everywhere so that it can be checked against std::to_chars.
char* WriteShortestFromPrintf(char* first, float value);
char* WriteShortestFromPrintf(char* first, double value);
}  // namespace detail

}  // namespace engine
