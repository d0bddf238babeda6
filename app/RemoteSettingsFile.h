#pragma once
// The `--remote-settings` file: a JSON object of remote setting values that a run serves from its
// first frame, as a finished fetch would. It is read with the same limits as the content.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app {

/// Reads the object in `text`, which came from `fileName`; throws RunFailure (BadInput), naming
/// the file, when it is not JSON, nests too deep or is not an object.
[[nodiscard]] nlohmann::json ParseRemoteSettings(std::string_view text, const std::string& fileName);
/// The same for a file; also throws when it cannot be read.
[[nodiscard]] nlohmann::json LoadRemoteSettings(const std::filesystem::path& file);

}  // namespace app
