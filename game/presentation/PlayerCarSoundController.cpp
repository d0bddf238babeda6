/*
 * Connects the shared gear-band smoothing to the car's audio source: the base class reads and
 * writes the pitch here and takes each gear's pitch band from its GearInfo.
 */
#include "game/presentation/PlayerCarSoundController.h"

#include "engine/media/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "game/player/GearInfo.h"
#include "game/player/PlayerCar.h"

void PlayerCarSoundController::FindOutput(PlayerCar& playerCar) {
    _audioSource = playerCar.GetGameObject().GetComponent<engine::AudioSource>();
}

std::optional<float> PlayerCarSoundController::OutputValue() const {
    if (const engine::AudioSource* audioSource = _audioSource.Get()) return audioSource->Pitch();
    return std::nullopt;
}

// No null check is needed: the base calls this only while OutputValue returns a value.
void PlayerCarSoundController::SetOutputValue(float pitch) { _audioSource->SetPitch(pitch); }

PlayerCarGearBandController::GearBand PlayerCarSoundController::Band(const GearInfo& gear) const {
    return {gear.MinPitch(), gear.MaxPitch(), gear.PitchCurve()};
}
