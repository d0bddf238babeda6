#pragma once
// What every fuzz target shares: libFuzzer's input as text, and a private copy of the shipped
// content to load or to change.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

[[nodiscard]] inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A fresh copy of the shipped content folder, made once per process in a temporary directory
/// (on tmpfs where there is one) and removed when the process ends.
[[nodiscard]] const std::filesystem::path& ContentCopy();

}  // namespace fuzz
