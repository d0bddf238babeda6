#pragma once
// `--level NAME`: a run that begins on a named level instead of where the stored progress stands,
// so a designer can try a level without playing the ones before it.

#include <filesystem>
#include <string>

#include "authoring/ContentLibrary.h"
#include "engine/store/Prefs.h"

namespace app {

/// Stores the progress of a player who has just reached `levelId`: the level index becomes its
/// place in the play order and, for any level after the first, the tutorial counts as done (the
/// first level keeps the stored tutorial state). Throws RunFailure (BadInput) naming the listed
/// levels when `content` has no level `levelId`; a level file under `contentDir` that game.json
/// does not list is named as such.
void StartAtLevel(const authoring::ContentLibrary& content, const std::filesystem::path& contentDir,
                  const std::string& levelId, engine::Prefs& prefs);

}  // namespace app
