#pragma once
// Rebuilds the current level when pressed; the stored level index is unchanged.

#include "engine/scene/Component.h"

class RestartButton : public engine::Component {
public:
    /// Bound to the button's press: raises GameEvents.OnLevelRestarted.
    void Clicked();
};
