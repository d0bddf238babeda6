/*
 * Maps the movement model's speed to the opacity of newly emitted wind particles. Start looks up
 * the model and subscribes, and from then on each speed notification runs through Apply; OnDestroy
 * ends the subscription.
 */
#include "game/presentation/PlayerCarFXController.h"

#include "engine/math/Interpolation.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerMovementController.h"
#include "game/presentation/ColorExtentions.h"

void PlayerCarFXController::Start() {
    _movementController = GetGameObject().GetComponentInParent<PlayerMovementController>();
    PlayerMovementController* movement = _movementController.Get();
    if (!movement) return;
    movement->OnSpeedChanged.Subscribe<&PlayerCarFXController::_movementController_OnSpeedChanged>(this);
    // Without this first call the effect would keep its authored alpha until the next speed
    // notification.
    Apply(movement->Speed());
}

void PlayerCarFXController::OnDestroy() {
    if (PlayerMovementController* movement = _movementController.Get()) {
        movement->OnSpeedChanged.Unsubscribe<&PlayerCarFXController::_movementController_OnSpeedChanged>(this);
    }
}

void PlayerCarFXController::_movementController_OnSpeedChanged(float speed) { Apply(speed); }

void PlayerCarFXController::Apply(float speed) {
    engine::ParticleSystem* wind = _windFx.Get();
    if (!wind) return;
    // Equal speeds would divide zero by zero: the wind then switches fully on above them.
    const float fadeIn = _maxSpeed != _minSpeed ? (speed - _minSpeed) / (_maxSpeed - _minSpeed)
                                                : (speed > _minSpeed ? 1.0f : 0.0f);
    // With limits of 20 and 60, a speed of 30 gives an alpha of 0.25. The present start colour is
    // read back so that only its alpha is replaced.
    wind->SetStartColor(SetA(wind->StartColor(), engine::Lerp(0.0f, 1.0f, fadeIn)));
}
