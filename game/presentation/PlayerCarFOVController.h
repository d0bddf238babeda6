#pragma once
// Player component that widens the car camera's field of view gear by gear while the player
// accelerates and narrows it with the speed after a release.

#include "engine/scene/Ref.h"
#include "game/presentation/PlayerCarGearBandController.h"

namespace engine {
class Camera;
}

class PlayerCarFOVController final : public PlayerCarGearBandController {
public:
    /// The gear's curve is read at the factor clamped to 0..1.
    PlayerCarFOVController() : PlayerCarGearBandController(CurveInput::ClampedFactor) {}

protected:
    /// The first camera on the car's object or its active descendants.
    void FindOutput(PlayerCar& playerCar) override;
    /// Field of view in degrees.
    [[nodiscard]] std::optional<float> OutputValue() const override;
    void SetOutputValue(float degrees) override;
    [[nodiscard]] GearBand Band(const GearInfo& gear) const override;

private:
    engine::Ref<engine::Camera> _camera;
};
