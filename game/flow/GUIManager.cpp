/*
 * Switches screens by deactivating the remembered one, then searching the authored list by type.
 * The remembered reference is the only record of what to hide next, so a screen activated
 * elsewhere is not hidden by a switch.
 */
#include "game/flow/GUIManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/flow/GUIScreen.h"

void GUIManager::OnEnable() {
    for (const engine::Ref<GUIScreen>& screen : _screens) {
        if (screen) screen->GetGameObject().SetActive(false);
    }
}

void GUIManager::ShowScreen(ScreenTypes screenType, const IData* data) {
    if (_activeScreen) _activeScreen->GetGameObject().SetActive(false);
    // Cleared before the search, so a failed lookup does not leave the hidden screen reported as
    // active.
    _activeScreen.Reset();

    GUIScreen* screen = FindScreen(screenType);
    if (!screen) {
        engine::Log::Error("GUIManager: no screen of type " + std::to_string(static_cast<int>(screenType)) +
                           " to show; add one to the screen manager's screens");
        return;
    }
    screen->GetGameObject().SetActive(true);
    screen->Show(data);
    // Set last: ActiveScreen() is still null while the screen's Show runs.
    _activeScreen = screen;
}

GUIScreen* GUIManager::FindScreen(ScreenTypes screenType) const {
    for (const engine::Ref<GUIScreen>& screen : _screens) {
        if (screen && screen->ScreenType() == screenType) return screen.Get();
    }
    return nullptr;
}
