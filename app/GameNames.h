#pragma once
// The names of the game's level states and screen types, as scripts and traces write them.

#include <optional>
#include <string_view>

#include "game/flow/LevelState.h"
#include "game/flow/ScreenTypes.h"

namespace app {

/// The enumerator's name, e.g. "Move"; "None" for a value without one.
[[nodiscard]] std::string_view LevelStateName(LevelState state);
[[nodiscard]] std::string_view ScreenTypeName(ScreenTypes screen);

/// The state or screen spelled exactly so; nullopt for any other text.
[[nodiscard]] std::optional<LevelState> ParseLevelState(std::string_view name);
[[nodiscard]] std::optional<ScreenTypes> ParseScreenType(std::string_view name);

/// The accepted names joined by ", ", for error messages.
[[nodiscard]] std::string_view LevelStateNames();
[[nodiscard]] std::string_view ScreenTypeNames();

}  // namespace app
