/*
 * Steers one output value, reached through the derived class's hooks, towards _target. Two sources
 * set that target: gear notifications place it within the gear's own band, and after a release
 * ReduceCoroutine recomputes it every frame from the speed across the whole range. Update does the
 * smoothing, whichever source wrote last. Initialize has to come first, as it finds the output,
 * the range and the movement model that the rest relies on.
 */
#include "game/presentation/PlayerCarGearBandController.h"

#include <cassert>

#include "engine/core/Time.h"
#include "engine/math/Interpolation.h"
#include "engine/scene/GameObject.h"
#include "game/player/GearInfo.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerCarMovementSettings.h"
#include "game/player/PlayerMovementController.h"
#include "game/presentation/SpeedRatio.h"

void PlayerCarGearBandController::Initialize(PlayerCar& playerCar, Level& /*level*/) {
    _playerMovementController = GetGameObject().GetComponent<PlayerMovementController>();
    PlayerMovementController* movement = _playerMovementController.Get();
    if (movement) {
        movement->OnGearUpdated.Subscribe<&PlayerCarGearBandController::_playerMovementController_OnGearUpdated>(this);
        movement->OnAccelerationActivityChanged
            .Subscribe<&PlayerCarGearBandController::_playerMovementController_OnAccelerationActivityChanged>(this);
    }

    FindOutput(playerCar);
    // Starting with the target at the present value keeps the output still until a gear
    // notification or a release sets another.
    if (const std::optional<float> current = OutputValue()) _target = *current;

    const auto& settings = playerCar.MovementSettings();
    assert(settings && !settings->GearInfos().empty() && "a player car without gears");
    // The overall range runs from the first gear's minimum to the last gear's maximum, so it
    // relies on the gears being listed in ascending order.
    _minimum = Band(settings->GearInfos().front()).minimum;
    _maximum = Band(settings->GearInfos().back()).maximum;
}

void PlayerCarGearBandController::Deinitialize() {
    PlayerMovementController* movement = _playerMovementController.Get();
    if (!movement) return;
    movement->OnGearUpdated.Unsubscribe<&PlayerCarGearBandController::_playerMovementController_OnGearUpdated>(this);
    movement->OnAccelerationActivityChanged
        .Unsubscribe<&PlayerCarGearBandController::_playerMovementController_OnAccelerationActivityChanged>(this);
}

void PlayerCarGearBandController::Update() {
    const std::optional<float> current = OutputValue();
    if (!current) return;
    const PlayerMovementController* movement = _playerMovementController.Get();
    if (!movement || !movement->IsMoving() || movement->IsForceMoving()) return;
    // Smoothing starts from the value read back from the output, not from a private copy, so a
    // change made elsewhere is carried on from.
    SetOutputValue(engine::SmoothDamp(*current, _target, _refVelocity, kSmoothTime, GetTime().DeltaTime()));
}

void PlayerCarGearBandController::_playerMovementController_OnGearUpdated(const GearInfo& gear, float factor) {
    const GearBand band = Band(gear);
    // A factor of 1.2 reads the curve at 1 when clamped and at 1.2 otherwise. A curve value of 0.5
    // in a band of 60 to 70 then gives a target of 65.
    const float curveTime = _curveInput == CurveInput::ClampedFactor ? engine::Clamp01(factor) : factor;
    _target = engine::Lerp(band.minimum, band.maximum, band.curve.Evaluate(curveTime));
}

void PlayerCarGearBandController::_playerMovementController_OnAccelerationActivityChanged(bool isActive) {
    // Ending the earlier routine first keeps at most one running, and on a press leaves the target
    // to the gear notifications.
    if (_reduceCoroutine) {
        StopRoutine(_reduceCoroutine);
        _reduceCoroutine = {};
    }
    if (!isActive) _reduceCoroutine = StartRoutine(ReduceCoroutine());
}

// Follows the speed down until acceleration resumes or the movement model is gone. With a range of
// 60 to 90, a speed ratio of 0.5 sets the target to 75.
engine::Routine PlayerCarGearBandController::ReduceCoroutine() {
    while (const PlayerMovementController* movement = _playerMovementController.Get()) {
        // The top speed in force: the running level's, with the upgrades its start applied.
        _target = engine::Lerp(_minimum, _maximum, SpeedRatio(movement->Speed(), movement->MaxSpeed()));
        co_await engine::NextFrame{};
    }
}
