#pragma once
// A quick reader for the common case of JSON that is well-formed: it builds the value straight
// from the text, without the general parser's token buffer, and gives up on anything unusual
// instead of explaining it.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

/// The value nlohmann::json::parse gives for `text`, when `text` is strict JSON (no byte-order
/// mark) nested at most `maxNesting` arrays or objects deep (the root is level 1) whose numbers
/// are at most 63 characters long and fit a double. Nothing otherwise: the general parser then finds out
/// whether the text is wrong and where, or reads what this one declined.
[[nodiscard]] std::optional<nlohmann::json> ReadWellFormedJson(std::string_view text, std::size_t maxNesting);

}  // namespace engine
