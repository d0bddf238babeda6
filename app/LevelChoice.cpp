/*
 * Starts a run on a chosen level by looking its id up in the content's play order and writing the
 * place found into the stored progress. Nothing is written until the id is found, so a failed
 * lookup leaves the store as it was.
 */
#include "app/LevelChoice.h"

#include <algorithm>
#include <system_error>

#include "app/RunFailure.h"
#include "game/flow/PrefsKeys.h"

namespace app {
namespace {

std::string ListedLevels(const authoring::ContentLibrary& content) {
    std::string names;
    for (const LevelTemplate& level : content.Levels()) names += (names.empty() ? "" : ", ") + level.id;
    return names;
}

}  // namespace

void StartAtLevel(const authoring::ContentLibrary& content, const std::filesystem::path& contentDir,
                  const std::string& levelId, engine::Prefs& prefs) {
    const std::vector<LevelTemplate>& levels = content.Levels();
    const auto found = std::find_if(levels.begin(), levels.end(),
                                    [&levelId](const LevelTemplate& level) { return level.id == levelId; });
    if (found == levels.end()) {
        // The error_code overload returns false instead of throwing when the path cannot be
        // examined, so the message below is still raised, just without the hint.
        std::error_code error;
        const std::filesystem::path file = contentDir / "levels" / (levelId + ".json");
        const std::string hint = std::filesystem::is_regular_file(file, error)
                                     ? "; " + file.string() + " exists, but game.json does not list it: add it to \"levels\""
                                     : "";
        throw RunFailure{ExitCode::BadInput,
                         "--level: no level \"" + levelId + "\" in the content; the levels are " +
                             ListedLevels(content) + hint};
    }
    // Zero-based: the third listed level is stored as 2.
    const int index = static_cast<int>(found - levels.begin());
    prefs.SetInt(PrefsKeys::LEVEL_INDEX, index);
    if (index > 0) prefs.SetInt(PrefsKeys::IS_TUTORIAL_COMPLETE, 1);
}

}  // namespace app
