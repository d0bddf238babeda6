#pragma once
// The player side of a level attempt: carries the player components, places the attempt's car
// under itself and initialises and releases every component together.

#include <string>

#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SingletonComponent.h"

namespace engine {
class Transform;
}

class Level;
class PlayerCar;

class PlayerController : public engine::SingletonComponent<PlayerController> {
    template <class, class> friend struct engine::Authoring;

public:
    /// The control type this controller serves ("tutorial", "tap" or a swipe type).
    [[nodiscard]] const std::string& ControlType() const { return _controlType; }

    /// Parents the car under the root transform at local position zero (keeping its world pose
    /// first), then calls Initialize(playerCar, level) on every IPlayerComponent of this object,
    /// in attachment order.
    void Initialize(PlayerCar& playerCar, Level& level);
    /// Calls Deinitialize on the same components in the same order; the car stays parented.
    void Deinitialize();

protected:
    /// A controller destroyed while initialised (the scene closing mid-drive) releases its
    /// components first, so no event keeps a handler of a freed component.
    void OnDestroy() override;

private:
    /// Where the attempt's car hangs; the controller's own transform when not authored.
    engine::Ref<engine::Transform> _rootTransform;
    std::string _controlType;
    engine::Ref<PlayerCar> _playerCar;
    bool _isInitialized = false;
};
