#pragma once
// The `--remote-settings` file: a JSON object of remote setting values that a headless run serves
// from its first frame, as a finished fetch would.

#include <filesystem>
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

/// Reads the object in `in`, which came from `fileName`; throws RunFailure (BadInput), naming the
/// file, when it is not JSON or not an object.
[[nodiscard]] nlohmann::json ParseRemoteSettings(std::istream& in, const std::string& fileName);
/// ParseRemoteSettings on a file; throws RunFailure (BadInput) when it cannot be read.
[[nodiscard]] nlohmann::json LoadRemoteSettings(const std::filesystem::path& file);

}  // namespace app
