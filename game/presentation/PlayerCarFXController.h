#pragma once
// The player car's wind effect, fading in with the speed.

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleSystem;
}

class PlayerMovementController;

class PlayerCarFXController : public engine::Component {
    template <class, class> friend struct engine::Authoring;

protected:
    /// Finds the movement model up the hierarchy, follows its speed and applies the current one.
    void Start() override;
    void OnDestroy() override;

private:
    void _movementController_OnSpeedChanged(float speed);
    /// The wind's start colour keeps its colour and takes an alpha from 0 at _minSpeed or below
    /// to 1 at _maxSpeed or above; particles already out keep theirs.
    void Apply(float speed);

    engine::Ref<engine::ParticleSystem> _windFx;
    /// Units per second at which the wind is invisible and fully visible.
    float _minSpeed = 0.0f;
    float _maxSpeed = 0.0f;
    engine::Ref<PlayerMovementController> _movementController;
};
