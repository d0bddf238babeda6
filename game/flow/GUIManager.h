#pragma once
// Switches between the screens: hides the one shown, shows the one asked for and hands it its
// data.

#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SingletonComponent.h"
#include "game/flow/ScreenTypes.h"

class GUIScreen;
class IData;

class GUIManager : public engine::SingletonComponent<GUIManager> {
    template <class, class> friend struct engine::Authoring;

public:
    /// Hides the active screen, switches the first screen of `screenType` on (its OnEnable runs)
    /// and calls its Show(data). Showing the active screen again re-runs its OnEnable. A type with
    /// no screen is a content error: logged, and nothing is shown.
    void ShowScreen(ScreenTypes screenType, const IData* data = nullptr);
    /// The screen shown last; null before the first ShowScreen or after one that found no screen.
    [[nodiscard]] GUIScreen* ActiveScreen() const { return _activeScreen.Get(); }

protected:
    /// Hides every screen; nothing is shown until the first ShowScreen.
    void OnEnable() override;

private:
    [[nodiscard]] GUIScreen* FindScreen(ScreenTypes screenType) const;

    std::vector<engine::Ref<GUIScreen>> _screens;
    engine::Ref<GUIScreen> _activeScreen;
};
