/*
 * Settles which content directory a command uses. A given folder is either used or refused, with
 * no search as a fallback; without one, the candidates around the executable are tried in order.
 * The search and the failure message take their places from the same function, so they cannot
 * disagree.
 */
#include "app/ContentLocation.h"

#include "app/PlacesLookedIn.h"
#include "app/RunFailure.h"

namespace app {

std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& executableDirectory) {
    // For an executable in /opt/game/bin these are /opt/game/bin/content, then
    // /opt/game/share/passing-lane/content.
    return {executableDirectory / "content", executableDirectory.parent_path() / "share" / "passing-lane" / "content"};
}

std::optional<std::filesystem::path> FindContent(const std::filesystem::path& executableDirectory) {
    for (const std::filesystem::path& candidate : ContentCandidates(executableDirectory)) {
        std::error_code error;
        // With the error_code overload a place that cannot be examined counts as no directory, and
        // the search goes on instead of throwing.
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::filesystem::path ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the working directory cannot be read either, this returns an empty path.
    if (error) return std::filesystem::current_path(error);
    return executable.parent_path();
}

std::filesystem::path ResolveContentDirectory(const std::optional<std::string>& given) {
    if (given) {
        std::error_code error;
        if (!std::filesystem::is_directory(*given, error)) {
            throw RunFailure{ExitCode::BadInput,
                             "the content directory '" + *given + "' does not exist; pass the folder that holds game.json"};
        }
        return *given;
    }
    const std::filesystem::path executableDirectory = ExecutableDirectory();
    if (std::optional<std::filesystem::path> found = FindContent(executableDirectory)) return *found;
    throw RunFailure{ExitCode::BadInput, "the game's content directory is missing: it is in neither " +
                                             NeitherNor(ContentCandidates(executableDirectory)) +
                                             "; reinstall the game or pass --content DIR"};
}

}  // namespace app
