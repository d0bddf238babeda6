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

/// A fresh copy of the shipped content folder, made once per process in the temporary directory
/// (TMPDIR; script/fuzz points it at tmpfs and removes what crashed processes leave behind) and
/// removed when the process ends normally.
[[nodiscard]] const std::filesystem::path& ContentCopy();
/// An empty folder beside the content copy, for a run's data (its store syncs every write, which
/// tmpfs makes cheap).
[[nodiscard]] const std::filesystem::path& DataFolder();

}  // namespace fuzz
