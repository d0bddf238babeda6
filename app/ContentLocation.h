#pragma once
// Where the game finds its shipped content without being told: a `content` folder next to the
// executable (the build tree links one there), else the installed data directory beside the
// installed executable (bin/../share/passing-lane/content). Nothing is baked in at build time, so
// a moved or installed game finds its own content.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The places looked in, in order, for an executable in `executableDirectory`.
[[nodiscard]] std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executableDirectory);
/// The first candidate that is a directory, or none.
[[nodiscard]] std::optional<std::filesystem::path> FindContent(const std::filesystem::path& executableDirectory);
/// The folder of the running executable (from /proc/self/exe; the working directory when unknown).
[[nodiscard]] std::filesystem::path ExecutableDirectory();
/// The content directory a command was given (`--content`), checked, or else the one found beside
/// the executable; throws RunFailure naming every place looked in when there is none.
[[nodiscard]] std::filesystem::path ResolveContentDirectory(const std::optional<std::string>& given);

}  // namespace app
