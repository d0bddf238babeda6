#pragma once
// The player car's own animations: the steering wheel follows the lane change, the body shakes
// towards the side of a crash, and the tachometer needle sweeps with the current gear's pull,
// shaking while it stands near the red line.

#include <array>
#include <string_view>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
}

class PlayerCar;
class PlayerMovementController;
class TrafficCar;

class PlayerCarAnimations : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    static constexpr std::string_view kLeftRotationState = "LeftRotation";
    static constexpr std::string_view kRightRotationState = "RightRotation";
    static constexpr std::string_view kFrontCrashTrigger = "FrontCrash";
    static constexpr std::string_view kLeftCrashTrigger = "LeftCrash";
    static constexpr std::string_view kRightCrashTrigger = "RightCrash";
    static constexpr std::string_view kRotationState = "Rotation";
    static constexpr std::string_view kShakeTrigger = "Shake";
    static constexpr std::string_view kIdleTrigger = "Idle";

    /// What each authored controller must define.
    static constexpr std::array kRudderStates{kLeftRotationState, kRightRotationState};
    static constexpr std::array kCarTriggers{kFrontCrashTrigger, kLeftCrashTrigger, kRightCrashTrigger};
    static constexpr std::array kTachometerStates{kRotationState};
    static constexpr std::array kTachometerArrowTriggers{kShakeTrigger, kIdleTrigger};

    /// Needle position (0..1 of its sweep) above which the needle shakes.
    static constexpr float kShakeThreshold = 0.8f;
    /// A traffic car at most this far off the car's forward direction (degrees) is hit head-on.
    static constexpr float kFrontCrashMaxAngle = 45.0f;

protected:
    /// Finds the movement model up the hierarchy and follows its lane changes and crashes.
    void Start() override;
    /// The tachometer, while the car drives by itself.
    void Update() override;
    void OnDestroy() override;

private:
    /// Seconds the needle takes to rise towards a higher target and to fall towards a lower one.
    static constexpr float kNeedleRiseSmoothTime = 0.1f;
    static constexpr float kNeedleFallSmoothTime = 0.5f;

    /// The wheel pose follows the lane change frame by frame, not its own clock.
    void _playerMovementController_OnOffsetChanged(bool isLeft, float offset);
    /// "FrontCrash" within 45° of the car's forward direction, else the side of the traffic car.
    void _playerMovementController_OnCrashed(PlayerCar* playerCar, TrafficCar* trafficCar);
    /// "Shake" once on rising above the threshold, "Idle" once on falling back to it.
    void UpdateNeedleShake();

    engine::Ref<engine::Animator> _rudderAnimator;
    engine::Ref<engine::Animator> _carAnimator;
    engine::Ref<engine::Animator> _tachometerAnimator;
    engine::Ref<engine::Animator> _tachometerArrowAnimator;
    engine::Ref<PlayerMovementController> _playerMovementController;
    float _currentFactor = 0.0f;
    float _targetFactor = 0.0f;
    bool _isShaking = false;
    float _refVelocity = 0.0f;
};
