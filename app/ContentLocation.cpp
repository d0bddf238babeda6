#include "app/ContentLocation.h"

namespace app {

std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executableDirectory) {
    return {executableDirectory / "content", executableDirectory.parent_path() / "share" / "passing-lane" / "content"};
}

std::optional<std::filesystem::path> FindContent(const std::filesystem::path& executableDirectory) {
    for (const std::filesystem::path& candidate : ContentCandidates(executableDirectory)) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error);
    return executable.parent_path();
}

}  // namespace app
