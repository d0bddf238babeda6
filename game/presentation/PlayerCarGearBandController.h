#pragma once
// The shared scheme of the field-of-view and engine-pitch controllers: a player component that
// smooths one output of the player car towards a target. While the finger is down the target
// follows the current gear's band through the gear's curve; once it is lifted a reduce routine
// re-targets every frame from the speed across the whole range of the gears. The output only
// moves while the car drives by itself (moving, not in the forced moves of the start and finish).

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/player/IPlayerComponent.h"

namespace engine {
class Curve;
}

class GearInfo;
class PlayerMovementController;

class PlayerCarGearBandController : public engine::Component, public IPlayerComponent {
public:
    /// Follows the movement model on this object, takes the output from the car and aims at its
    /// current value (so nothing changes before the first event), and takes the range from the
    /// first gear's minimum to the last gear's maximum.
    void Initialize(PlayerCar& playerCar, Level& level) override;
    /// Unsubscribes from the movement model. A running reduce routine goes on: it keeps
    /// re-targeting until the next change of acceleration activity stops it.
    void Deinitialize() override;

protected:
    /// One gear's band of the output: the values at curve values 0 and 1, and the curve.
    struct GearBand {
        float minimum;
        float maximum;
        const engine::Curve& curve;
    };

    /// What the gear's curve is evaluated at: the factor clamped to 0..1 or the raw factor.
    enum class CurveInput { ClampedFactor, RawFactor };

    explicit PlayerCarGearBandController(CurveInput curveInput) : _curveInput(curveInput) {}

    /// Smooths the output towards the target while the car drives by itself.
    void Update() override;

    /// Looks the output up on the attempt's car; it may have none.
    virtual void FindOutput(PlayerCar& playerCar) = 0;
    /// The output's current value; nothing while the output is absent.
    [[nodiscard]] virtual std::optional<float> OutputValue() const = 0;
    /// Called only while the output is present.
    virtual void SetOutputValue(float value) = 0;
    [[nodiscard]] virtual GearBand Band(const GearInfo& gear) const = 0;

private:
    static constexpr float kSmoothTime = 0.1f;

    void _playerMovementController_OnGearUpdated(const GearInfo& gear, float factor);
    void _playerMovementController_OnAccelerationActivityChanged(bool isActive);
    /// Every frame until stopped: the target from the speed's share of the movement model's
    /// current top speed, across the whole range.
    engine::Routine ReduceCoroutine();

    CurveInput _curveInput;
    engine::Ref<PlayerMovementController> _playerMovementController;
    float _minimum = 0.0f;
    float _maximum = 0.0f;
    engine::RoutineHandle _reduceCoroutine;
    float _refVelocity = 0.0f;
    float _target = 0.0f;
};
