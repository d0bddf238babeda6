#pragma once
// Pairs the authored upgrade buttons with the registry's upgrades each time the panel is shown.
// The registry must be initialised before the panel is first enabled.

#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class GUIUpgradeButton;

class GUIUpgradesController : public engine::Component {
    template <class, class> friend struct engine::Authoring;

protected:
    /// Initialises each button, in list order, with the registry's first upgrade of its type.
    void OnEnable() override;

private:
    std::vector<engine::Ref<GUIUpgradeButton>> _guiUpgrades;
};
