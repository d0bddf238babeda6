#pragma once
// Reading a decimal number from text, as std::from_chars does without a format, on every standard
// library: the browser toolchain's has no floating-point std::from_chars.

namespace engine {

/// Reads the number at the start of [first, last): an optional '-', digits with an optional
/// fraction and exponent, or "inf" / "nan" (no leading spaces, '+' or hexadecimal). Returns the end
/// of what it read, or nullptr when the text does not start with a number or it is too large for
/// the type.
const char* ReadNumber(const char* first, const char* last, float& value);
const char* ReadNumber(const char* first, const char* last, double& value);

}  // namespace engine
