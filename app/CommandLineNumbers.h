#pragma once
// Numbers on the command line, read strictly: the whole text and nothing else, in range, with
// messages that state the range as written instead of as the nearest double.

#include <cstdint>
#include <optional>
#include <string_view>

#include <CLI/CLI.hpp>

namespace app {

/// A whole number in decimal digits (a leading '-' for a negative one) from `min` to `max`.
[[nodiscard]] std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max);
/// A whole number of at least 0 in decimal digits, without a sign, up to 2^64 - 1.
[[nodiscard]] std::optional<std::uint64_t> ParseUnsignedWholeNumber(std::string_view text);
/// A finite number of seconds, as a decimal ("0.02", "2e-2") or a fraction of two ("1/30").
[[nodiscard]] std::optional<double> ParseSeconds(std::string_view text);

/// The CLI11 checks for the three forms above.
[[nodiscard]] CLI::Validator WholeNumberFrom(std::int64_t min, std::int64_t max);
[[nodiscard]] CLI::Validator UnsignedWholeNumber();
[[nodiscard]] CLI::Validator Seconds();

}  // namespace app
