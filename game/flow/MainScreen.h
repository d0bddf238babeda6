#pragma once
// The screen before a level: shows the level number and starts the level on a tap.

#include "engine/core/Event.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "game/flow/GUIScreen.h"

namespace engine {
class Text;
}

class MainScreen : public GUIScreen {
    template <class, class> friend struct engine::Authoring;

public:
    /// The player tapped to start; the current level starts its start sequence.
    static inline engine::Event<> OnTapToStartClicked;

    /// Bound to the tap-to-start button: raises OnTapToStartClicked.
    void OnTapToStartClickHandler();

protected:
    /// Shows "LEVEL {n}" with n the stored level index plus one (not wrapped).
    void OnEnable() override;

private:
    engine::Ref<engine::Text> _levelLabel;
};
