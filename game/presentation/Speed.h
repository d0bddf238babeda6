#pragma once
// The speed readout of the game screen: the running level's speed as a whole number.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class Level;
class PlayerMovementController;

class Speed : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    /// Units per second to the readout's unit.
    static constexpr float kReadoutFactor = 2.24f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Once a level has started: speed × 2.24, truncated towards zero. Until then the label keeps
    /// its authored text.
    void Update() override;

private:
    /// Takes the movement model of the level's player controller.
    void GameEvents_OnLevelStarted(Level* level);

    engine::Ref<engine::Text> _speedText;
    engine::Ref<PlayerMovementController> _movementController;
};
