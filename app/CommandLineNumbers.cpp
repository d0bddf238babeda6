/*
 * Turns command-line text into numbers, and wraps the same parsers as CLI11 checks, so text that
 * passes a check also parses when the value is read later with the same limits. A parser answers
 * bad text with nullopt; the check around it turns that into a message quoting the text.
 */
#include "app/CommandLineNumbers.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/core/ReadNumber.h"

namespace app {
namespace {

template <typename Number>
std::optional<Number> ParseAll(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // std::from_chars stops at the first character it cannot use, so "12x" leaves stop short of
    // end and is refused. A value too large for Number sets error, and a '-' is accepted only when
    // Number is signed.
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

std::optional<double> ParseFinite(std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    if (text.empty() || engine::ReadNumber(text.data(), end, value) != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> ParseWholeNumber(std::string_view text, std::int64_t min, std::int64_t max) {
    const std::optional<std::int64_t> value = ParseAll<std::int64_t>(text);
    // Both limits are inclusive: from 1 to 5, "5" passes and "6" does not.
    if (!value || *value < min || *value > max) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ParseUnsignedWholeNumber(std::string_view text) {
    return ParseAll<std::uint64_t>(text);
}

std::optional<double> ParseSeconds(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return ParseFinite(text);
    // Only the first slash splits the text. "1/30" gives 1 and 30, so about 0.0333.
    const std::optional<double> numerator = ParseFinite(text.substr(0, slash));
    const std::optional<double> denominator = ParseFinite(text.substr(slash + 1));
    if (!numerator || !denominator || *denominator == 0.0) return std::nullopt;
    const double quotient = *numerator / *denominator;
    // Two finite parts can still overflow: 1e300/1e-300 is infinite.
    if (!std::isfinite(quotient)) return std::nullopt;
    return quotient;
}

CLI::Validator WholeNumberFrom(std::int64_t min, std::int64_t max) {
    return CLI::Validator(
        [min, max](const std::string& text) {
            // CLI11 takes an empty string as a pass and other text as the error message. The
            // limits are captured by value because the validator outlives this call.
            return ParseWholeNumber(text, min, max) ? std::string{}
                                                    : "expected a whole number from " + std::to_string(min) + " to " +
                                                          std::to_string(max) + "; got " + text;
        },
        "", "whole number");
}

CLI::Validator UnsignedWholeNumber() {
    return CLI::Validator(
        [](const std::string& text) {
            // The upper limit in the message is 2^64 - 1, the largest std::uint64_t; it must
            // change with the parser's type.
            return ParseUnsignedWholeNumber(text) ? std::string{}
                                                  : "expected a whole number from 0 to 18446744073709551615; got " + text;
        },
        "", "whole number");
}

CLI::Validator Seconds() {
    return CLI::Validator(
        [](const std::string& text) {
            return ParseSeconds(text) ? std::string{}
                                      : "expected seconds as a number or a fraction, e.g. 0.02 or 1/30; got " + text;
        },
        "", "seconds");
}

}  // namespace app
