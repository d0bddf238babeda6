#pragma once
// Limits how deeply JSON from outside may nest. Parsing is iterative, but everything that walks
// a parsed value afterwards (copies, comparisons, printing, the content readers) recurses, so a
// file of a few thousand nested arrays would overflow the stack there.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

/// Far deeper than any content or settings file needs, and shallow enough for every reader.
inline constexpr std::size_t kMaxJsonNesting = 64;

/// The JSON Pointer of the first array or object nested more than `maxNesting` levels deep
/// (the root is level 1), or nothing when `value` stays within it. Does not recurse.
[[nodiscard]] std::optional<std::string> FindNestingBeyond(const nlohmann::json& value,
                                                           std::size_t maxNesting = kMaxJsonNesting);

/// The problem text for a value found by FindNestingBeyond.
[[nodiscard]] std::string TooDeepMessage(std::size_t maxNesting = kMaxJsonNesting);

}  // namespace engine
