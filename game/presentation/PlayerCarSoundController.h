#pragma once
// Player component that raises the engine sound's pitch gear by gear while the player
// accelerates and lowers it with the speed after a release.

#include "engine/scene/Ref.h"
#include "game/presentation/PlayerCarGearBandController.h"

namespace engine {
class AudioSource;
}

class PlayerCarSoundController final : public PlayerCarGearBandController {
public:
    /// The gear's curve is read at the raw factor, so a factor past 1 reaches further along it;
    /// the band still bounds the result.
    PlayerCarSoundController() : PlayerCarGearBandController(CurveInput::RawFactor) {}

protected:
    /// The audio source on the car's own object.
    void FindOutput(PlayerCar& playerCar) override;
    /// Pitch: the playback speed factor, 1 for normal.
    [[nodiscard]] std::optional<float> OutputValue() const override;
    void SetOutputValue(float pitch) override;
    [[nodiscard]] GearBand Band(const GearInfo& gear) const override;

private:
    engine::Ref<engine::AudioSource> _audioSource;
};
