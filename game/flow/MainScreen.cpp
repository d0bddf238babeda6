/*
 * Fills the level label from the stored progress whenever the screen is enabled, and passes the
 * start tap on as an event.
 */
#include "game/flow/MainScreen.h"

#include <cstdint>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/flow/PrefsKeys.h"

void MainScreen::OnTapToStartClickHandler() { OnTapToStartClicked.Raise(); }

void MainScreen::OnEnable() {
    if (!_levelLabel) return;
    const int levelIndex = GetScene().GetService<engine::Prefs>().GetInt(PrefsKeys::LEVEL_INDEX, 0);
    // Widened before the addition so the largest int cannot overflow; a stored 0 shows "LEVEL 1".
    _levelLabel->SetText("LEVEL " + std::to_string(std::int64_t{levelIndex} + 1));
}
