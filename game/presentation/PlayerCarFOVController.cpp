/*
 * Supplies the camera end of the gear-band base class: where the value lives, how it is read and
 * written, and which limits and curve a gear gives. The base works out the target and smooths
 * towards it through these hooks.
 */
#include "game/presentation/PlayerCarFOVController.h"

#include "engine/media/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/player/GearInfo.h"
#include "game/player/PlayerCar.h"

void PlayerCarFOVController::FindOutput(PlayerCar& playerCar) {
    _camera = playerCar.GetGameObject().GetComponentInChildren<engine::Camera>();
}

std::optional<float> PlayerCarFOVController::OutputValue() const {
    if (const engine::Camera* camera = _camera.Get()) return camera->FieldOfView();
    return std::nullopt;
}

// Needs a camera to be present; the base's Update calls this only after OutputValue has returned a
// value.
void PlayerCarFOVController::SetOutputValue(float degrees) { _camera->SetFieldOfView(degrees); }

PlayerCarGearBandController::GearBand PlayerCarFOVController::Band(const GearInfo& gear) const {
    return {gear.MinFOV(), gear.MaxFOV(), gear.FovCurve()};
}
