/*
 * Translates the movement model's state into animator calls. Lane changes and crashes arrive as
 * events subscribed in Start and released in OnDestroy, while the tachometer is polled in Update.
 * The needle's position is smoothed in _currentFactor, which then also decides when the shake
 * starts and stops. Each animator reference is checked before use, so a missing one silences only
 * its own part.
 */
#include "game/presentation/PlayerCarAnimations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Interpolation.h"
#include "engine/media/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/GearInfo.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerMovementController.h"
#include "game/presentation/SpeedRatio.h"
#include "game/traffic/TrafficCar.h"

namespace {

/// Angle in degrees (0..180) between two directions of any length; 0 when either is zero.
float AngleBetween(const engine::Vector3& a, const engine::Vector3& b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths <= 0.0f) return 0.0f;
    // Rounding can push the quotient slightly past 1 for parallel vectors, where acos would return
    // NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

}  // namespace

void PlayerCarAnimations::Start() {
    _playerMovementController = GetGameObject().GetComponentInParent<PlayerMovementController>();
    PlayerMovementController* movement = _playerMovementController.Get();
    if (!movement) return;
    movement->OnOffsetChanged.Subscribe<&PlayerCarAnimations::_playerMovementController_OnOffsetChanged>(this);
    movement->OnCrashed.Subscribe<&PlayerCarAnimations::_playerMovementController_OnCrashed>(this);
}

void PlayerCarAnimations::OnDestroy() {
    PlayerMovementController* movement = _playerMovementController.Get();
    if (!movement) return;
    movement->OnOffsetChanged.Unsubscribe<&PlayerCarAnimations::_playerMovementController_OnOffsetChanged>(this);
    movement->OnCrashed.Unsubscribe<&PlayerCarAnimations::_playerMovementController_OnCrashed>(this);
}

void PlayerCarAnimations::Update() {
    const PlayerMovementController* movement = _playerMovementController.Get();
    // While the car stands or is force-moved the needle keeps its last position, and smoothing
    // resumes from there.
    if (!movement || !movement->IsMoving() || movement->IsForceMoving()) return;

    const GearInfo& gear = movement->CurrentGear();
    // The curve is inverted: where it gives 0.3 the needle aims for 0.7. The gear's top speed is
    // scaled by SpeedCoeff before the speed is compared with it.
    _targetFactor = 1.0f - gear.Curve().Evaluate(SpeedRatio(movement->Speed(), gear.MaxSpeed() * movement->SpeedCoeff()));
    // The needle climbs in about 0.1 s but sinks in about 0.5 s. Both directions share
    // _refVelocity, so switching between them doesn't restart the motion.
    const float smoothTime = _targetFactor > _currentFactor ? kNeedleRiseSmoothTime : kNeedleFallSmoothTime;
    _currentFactor = engine::SmoothDamp(_currentFactor, _targetFactor, _refVelocity, smoothTime, GetTime().DeltaTime());

    if (engine::Animator* tachometer = _tachometerAnimator.Get()) tachometer->Play(kRotationState, 0, _currentFactor);
    UpdateNeedleShake();
}

void PlayerCarAnimations::UpdateNeedleShake() {
    const bool aboveThreshold = _currentFactor > kShakeThreshold;
    // Triggers go out on a crossing only. Factors of 0.79, 0.82, 0.85 and 0.80 send nothing,
    // Shake, nothing and Idle, since exactly 0.80 is not above the threshold.
    if (aboveThreshold == _isShaking) return;
    _isShaking = aboveThreshold;
    if (engine::Animator* arrow = _tachometerArrowAnimator.Get()) {
        arrow->SetTrigger(_isShaking ? kShakeTrigger : kIdleTrigger);
    }
}

void PlayerCarAnimations::_playerMovementController_OnOffsetChanged(bool isLeft, float offset) {
    const PlayerMovementController* movement = _playerMovementController.Get();
    if (!movement || movement->IsForceMoving()) return;
    engine::Animator* rudder = _rudderAnimator.Get();
    if (!rudder) return;
    if (isLeft) {
        rudder->Play(kLeftRotationState, 0, offset);
    } else {
        // The right-hand state is read backwards against the offset: as the offset falls from 1 to
        // 0, the pose runs forward from 0 to 1.
        rudder->Play(kRightRotationState, 0, 1.0f - offset);
    }
}

void PlayerCarAnimations::_playerMovementController_OnCrashed(PlayerCar* playerCar, TrafficCar* trafficCar) {
    engine::Animator* carBody = _carAnimator.Get();
    if (!carBody || !playerCar || !trafficCar) return;

    const engine::Transform& player = playerCar->GetTransform();
    const engine::Transform* trafficBody = trafficCar->CarTransform();
    // The traffic car's separate body transform is preferred for the position; its root object
    // stands in when there is none.
    if (!trafficBody) trafficBody = &trafficCar->GetTransform();
    // A traffic car exactly at the player's position counts as hit head-on (angle 0).
    const engine::Vector3 towardsTraffic = trafficBody->Position() - player.Position();

    // Traffic 3 units right and 4 ahead is about 37° off and counts as frontal; 4 right and 3
    // ahead is about 53° and goes to the side test. The angle is taken in three dimensions, so a
    // height difference adds to it.
    if (AngleBetween(towardsTraffic, player.Forward()) <= kFrontCrashMaxAngle) {
        carBody->SetTrigger(kFrontCrashTrigger);
    } else {
        // Seen from above: the traffic car's side of the player's forward direction.
        const bool onTheRight = glm::dot(towardsTraffic, player.Right()) > 0.0f;
        // Hits from behind end up here too, and one exactly in line behind gives a dot product of
        // 0 and so LeftCrash.
        carBody->SetTrigger(onTheRight ? kRightCrashTrigger : kLeftCrashTrigger);
    }
}
