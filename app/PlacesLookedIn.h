#pragma once
// The places a file or folder was looked for, for a message that it is in none of them.

#include <filesystem>
#include <string>
#include <vector>

namespace app {

/// "'a' nor 'b'": to follow "it is in neither ".
[[nodiscard]] std::string NeitherNor(const std::vector<std::filesystem::path>& places);

}  // namespace app
