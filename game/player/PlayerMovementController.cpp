/*
 * Drives the player car from input, contacts and the level start, all received as events that only
 * change state; the movement itself happens in Update. Each moving frame runs one lane branch,
 * which sets the speed, the lane offset or both, and then AdvanceAlongRoad turns them into a
 * distance and a pose. Contacts choose the car to follow and start the daze, a routine whose flag
 * makes the branches hold the contusion speed instead of using the gears. Initialize must come
 * first, since the steps use the road, settings and gears without checking them.
 */
#include "game/player/PlayerMovementController.h"

#include <algorithm>
#include <cassert>

#include "bezier/RoadMesh.h"
#include "bezier/RoadPath.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Interpolation.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "game/common/UprightOnRoad.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Level.h"
#include "game/player/GameScreen.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerCarMovementSettings.h"
#include "game/progression/PlayerCarUpgradeAcceleration.h"
#include "game/progression/PlayerCarUpgradeSpeed.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/traffic/TrafficCar.h"

namespace {

/// How long the car must follow a slower one before the hold hint shows (scaled seconds).
constexpr float kFollowHintDelaySeconds = 5.0f;
/// A gear counts as used up this close below its scaled top speed (units per second).
constexpr float kGearShiftMargin = 0.1f;

}  // namespace

void PlayerMovementController::Initialize(PlayerCar& playerCar, Level& level) {
    GetTransform().SetPosition(engine::Vectors::Zero);
    _isMoving = false;
    _playerCar = playerCar;
    _travelledDistance = level.StartDistance();
    playerCar.GetTransform().SetLocalRotation(engine::IdentityRotation());

    _level = level;
    _roadPath = level.RoadPath();
    assert(_roadPath && level.RoadMesh() && "a level without a road path or road mesh");
    _roadWith = level.RoadMesh()->RoadWidth();

    SetSpeed(0.0f);

    _currentGearIndex = 0;
    _movementSettings = playerCar.MovementSettings();
    // An empty list would make CheckGear choose index -1. The assert is absent from NDEBUG builds,
    // so the settings themselves must keep this rule.
    assert(_movementSettings && !_movementSettings->GearInfos().empty() && "a player car without gears");
    // Points into the settings object, which the shared pointer assigned above keeps alive; the
    // two must be replaced together.
    _gears = &_movementSettings->GearInfos();

    level.OnLevelStarted.Subscribe<&PlayerMovementController::Level_OnLevelStarted>(this);
    playerCar.OnTrafficCarTriggerEnter.Subscribe<&PlayerMovementController::_playerCar_OnTrafficCarTriggerEnter>(this);
    playerCar.OnTrafficCarTriggerExit.Subscribe<&PlayerMovementController::_playerCar_OnTrafficCarTriggerExit>(this);
    GameScreen::OnActivityChanged.Subscribe<&PlayerMovementController::GameScreen_OnActivityChanged>(this);

    // The speed is 0 here, so the first gear already reaches it, even before the first level start
    // when the speed coefficient is still 0.
    CheckGear();
    UpdatePosition();
}

void PlayerMovementController::Deinitialize() {
    _isMoving = false;
    // The level or the car may be gone by now and is then skipped. The game screen's event is
    // static and outlives both, so its handler is removed unconditionally below.
    if (Level* level = _level.Get()) level->OnLevelStarted.Unsubscribe<&PlayerMovementController::Level_OnLevelStarted>(this);
    if (PlayerCar* playerCar = _playerCar.Get()) {
        playerCar->OnTrafficCarTriggerEnter.Unsubscribe<&PlayerMovementController::_playerCar_OnTrafficCarTriggerEnter>(this);
        playerCar->OnTrafficCarTriggerExit.Unsubscribe<&PlayerMovementController::_playerCar_OnTrafficCarTriggerExit>(this);
    }
    if (_showTutorialCoroutine) StopRoutine(_showTutorialCoroutine);
    GameScreen::OnActivityChanged.Unsubscribe<&PlayerMovementController::GameScreen_OnActivityChanged>(this);
}

float PlayerMovementController::MaxSpeed() const {
    return _movementSettings ? _movementSettings->MaxSpeed() * _speedCoeff : 0.0f;
}

void PlayerMovementController::SetSpeed(float speed) {
    _speed = speed;
    OnSpeedChanged.Raise(speed);
}

void PlayerMovementController::Update() {
    if (!_isMoving) return;
    // Force moving overrides a held finger and keeps the car in the return branch even at factor
    // 0. Otherwise a released finger first completes the way back; only then does the car follow
    // or cruise again.
    if (_isAccelerated && !_isForceMoving) {
        MoveTowardsOncomingLane();
    } else if (_offsetFactor > 0.0f || _isForceMoving) {
        MoveTowardsSafeLane();
    } else {
        DriveInSafeLane(true);
    }
    AdvanceAlongRoad();
}

void PlayerMovementController::MoveTowardsOncomingLane() {
    const PlayerCarMovementSettings& settings = *_movementSettings;
    const float duration = settings.LeftOffsetDuration();
    // Time already spent on the way out, then this frame, slowed by the curve at this speed.
    float elapsed = engine::Lerp(0.0f, duration, _offsetFactor);
    const float slowdown = settings.LeftDurationBySpeedCurve().Evaluate(_speed / MaxSpeed());
    // With a duration of 0.5 s, a factor of 0.4, a frame of 0.02 s and a curve value of 2, elapsed
    // goes from 0.2 to 0.21: the factor becomes 0.42 and the offset -0.42 of the road width.
    // Larger curve values make the move slower.
    elapsed += GetTime().DeltaTime() / slowdown;
    _offsetFactor = elapsed / duration;
    // Lerp clamps, so the offset stops at the full road width although the factor may pass 1. The
    // clamp above restarts a held car from 1 each frame, so the excess never builds up.
    _overtakeOffset = engine::Lerp(0.0f, -_roadWith, elapsed / duration);
    OnOffsetChanged.Raise(true, _offsetFactor);

    if (_isContusion) {
        SetSpeed(settings.ContusionSpeed());
    } else {
        Accelerate();
    }
}

void PlayerMovementController::MoveTowardsSafeLane() {
    const PlayerCarMovementSettings& settings = *_movementSettings;
    const float duration = settings.RightOffsetDuration();
    // The clamp makes a factor above 1 count as fully out: a long hold never lengthens the way back.
    float elapsed = engine::Lerp(0.0f, duration, _offsetFactor);
    const float slowdown = settings.RightDurationBySpeedCurve().Evaluate(_speed / MaxSpeed());
    elapsed -= GetTime().DeltaTime() / slowdown;
    _overtakeOffset = engine::Lerp(0.0f, -_roadWith, elapsed / duration);
    // The last step usually lands slightly below 0. The offset is clamped to exactly 0, and the
    // factor, no longer positive, lets Update leave this branch.
    _offsetFactor = elapsed / duration;
    OnOffsetChanged.Raise(false, _offsetFactor);
}

void PlayerMovementController::DriveInSafeLane(bool offerFollowHint) {
    const PlayerCarMovementSettings& settings = *_movementSettings;
    if (const TrafficCar* trafficCar = _triggeredCar.Get()) {
        if (_isContusion) {
            // A dazed car never outruns the one ahead: with a contusion speed of 15 it drives 12
            // behind a car at 12, but 15 behind a car at 18.
            SetSpeed(std::min(trafficCar->Speed(), settings.ContusionSpeed()));
        } else {
            SetSpeed(trafficCar->Speed());
            if (offerFollowHint && !_showTutorialCoroutine) _showTutorialCoroutine = StartRoutine(ShowTutorialCoroutine());
        }
    } else if (_isContusion) {
        SetSpeed(settings.ContusionSpeed());
    } else {
        Cruise();
    }
}

void PlayerMovementController::Cruise() {
    const PlayerCarMovementSettings& settings = *_movementSettings;
    const float averageSpeed = settings.AverageSpeed();
    if (_speed > averageSpeed) {
        SetSpeed(_speed - settings.BrakeAcceleration() * GetTime().DeltaTime());
        // Stops a braking step from overshooting: from 30 towards 29.9, braking at 20 for 0.02 s
        // gives 29.6, which is raised back to 29.9.
        if (_speed < averageSpeed) SetSpeed(averageSpeed);
    } else if (_speed < averageSpeed) {
        Accelerate();
    }
}

void PlayerMovementController::AdvanceAlongRoad() {
    if (!_isForceMoving) _travelledDistance += GetTime().DeltaTime() * _speed;
    UpdatePosition();
    OnCurrentDistanceChanged.Raise(_travelledDistance);
}

void PlayerMovementController::Accelerate() {
    const GearInfo& gear = (*_gears)[static_cast<std::size_t>(_currentGearIndex)];
    const float topSpeed = gear.MaxSpeed() * _speedCoeff;
    // A gear with top speed 20 and a coefficient of 1.5 ends at 30, so the shift comes from 29.9
    // on. In the last gear the index stays put and the speed simply holds there.
    if (_speed >= topSpeed - kGearShiftMargin) {
        // The shift takes this whole step: no speed change, no event.
        const int lastGearIndex = static_cast<int>(_gears->size()) - 1;
        _currentGearIndex = std::min(_currentGearIndex + 1, lastGearIndex);
        return;
    }
    // At half the scaled top speed the curve is read at 0.5. If it gives 0.25 between
    // accelerations 4 and 12, the result is 6, and a 0.02 s frame with coefficient 1.5 adds 0.18
    // to the speed.
    const float curveValue = gear.Curve().Evaluate(_speed / topSpeed);
    const float acceleration = engine::Lerp(gear.MinAcceleration(), gear.MaxAcceleration(), curveValue);
    SetSpeed(_speed + acceleration * GetTime().DeltaTime() * _accelerationCoeff);
    SetSpeed(std::clamp(_speed, 0.0f, topSpeed));
    OnGearUpdated.Raise(gear, curveValue);
}

void PlayerMovementController::CheckGear() {
    const auto& gears = *_gears;
    // The first match is the lowest sufficient gear only because the list rises in top speed. With
    // scaled tops of 10, 20 and 30, speed 12 selects index 1 and speed 35 index 2.
    const auto reaching = std::find_if(gears.begin(), gears.end(),
                                       [this](const GearInfo& gear) { return gear.MaxSpeed() * _speedCoeff >= _speed; });
    // Faster than every gear (a followed car above the top speed): the top gear, so the index
    // always names a gear.
    _currentGearIndex = reaching != gears.end() ? static_cast<int>(reaching - gears.begin())
                                                : static_cast<int>(gears.size()) - 1;
}

void PlayerMovementController::UpdatePosition() {
    const bezier::RoadSample sample = _roadPath->SampleAtDistance(_travelledDistance);
    engine::Transform& transform = GetTransform();
    // The path runs midway between the two lane positions: with a width of 4 the car sits at +2
    // along the normal in the safe lane and at -2 when fully out.
    transform.SetPosition(sample.point + sample.normal * (_roadWith * 0.5f + _overtakeOffset));
    transform.SetRotation(sample.rotation * UprightOnRoad());
}

void PlayerMovementController::GameScreen_OnActivityChanged(bool isAccelerate) {
    _isAccelerated = isAccelerate;
    if (_isMoving) {
        OnAccelerationActivityChanged.Raise(isAccelerate);
        // Following, braking and the daze change the speed without touching the gear. A car slowed
        // from 28 to 12 would otherwise accelerate again in the gear it had at 28.
        if (_isAccelerated) CheckGear();
    }
    if (_isAccelerated && _showTutorialCoroutine) {
        GameEvents::OnTutorialActivityChanged.Raise(false);
        StopRoutine(_showTutorialCoroutine);
    }
}

void PlayerMovementController::Level_OnLevelStarted() {
    // The coefficients start at 0, which would make MaxSpeed 0, and the lane moves divide by it;
    // they must be set before the first moving frame.
    ApplyUpgrades();
    _triggeredCar.Reset();
    _isMoving = true;
    _isForceMoving = false;
    _isBrakeTriggered = false;
}

void PlayerMovementController::ApplyUpgrades() {
    const PlayerCarUpgradesController& upgrades = PlayerCarUpgradesController::Instance();
    const auto* acceleration = upgrades.FindUpgrade<PlayerCarUpgradeAcceleration>(PlayerUpgradeType::Acceleration);
    const auto* speed = upgrades.FindUpgrade<PlayerCarUpgradeSpeed>(PlayerUpgradeType::Speed);
    if (!acceleration || !speed) {
        engine::Log::Error(
            "PlayerMovementController: the upgrades registry lacks the acceleration or the speed upgrade; the "
            "missing coefficient is taken as 1. Add both tables to the PlayerCarUpgradesController's settings.");
    }
    _accelerationCoeff = acceleration ? acceleration->AccelerationCoeff() : 1.0f;
    _speedCoeff = speed ? speed->SpeedCoeff() : 1.0f;
}

void PlayerMovementController::_playerCar_OnTrafficCarTriggerEnter(TrafficCar* trafficCar,
                                                                   TrafficCarColliderType trafficCarColliderType) {
    // Any volume type can start the following, but only for a car with positive speed; copying a
    // speed of zero or less would stop the player or drive it backwards.
    if (trafficCar->Speed() > 0.0f) _triggeredCar = trafficCar;
    if (trafficCarColliderType == TrafficCarColliderType::Collision) {
        Crash(*trafficCar);
    } else if (trafficCarColliderType == TrafficCarColliderType::Brake) {
        _isBrakeTriggered = true;
        BreakInternal();
    }
}

void PlayerMovementController::_playerCar_OnTrafficCarTriggerExit(TrafficCar* /*trafficCar*/,
                                                                  TrafficCarColliderType trafficCarColliderType) {
    if (trafficCarColliderType == TrafficCarColliderType::Brake) {
        _isBrakeTriggered = false;
    } else if (_isBrakeTriggered) {
        // Still inside a Brake volume, so leaving another kind of volume does not end the
        // following. Leaving the Brake volume itself clears the flag and drops the car.
        return;
    }
    _triggeredCar.Reset();
}

void PlayerMovementController::Crash(TrafficCar& trafficCar) {
    // A crash during the daze starts it afresh: it always ends ContusionDuration after the last one.
    if (_contusionCoroutine) StopRoutine(_contusionCoroutine);
    _contusionCoroutine = StartRoutine(ContusionCoroutine());
    trafficCar.PlayerCollision(GetTransform());
    OnCrashed.Raise(_playerCar.Get(), &trafficCar);
    // The enter handler may have just stored this car as the one to follow; dropping it keeps the
    // player from taking the speed of the car it hit.
    _triggeredCar.Reset();
}

engine::Routine PlayerMovementController::ShowTutorialCoroutine() {
    co_await engine::WaitSeconds{kFollowHintDelaySeconds};
    GameEvents::OnTutorialActivityChanged.Raise(true);
}

engine::Routine PlayerMovementController::ContusionCoroutine() {
    _isContusion = true;
    float elapsed = 0.0f;
    // Read each frame: the daze may outlast the attempt, and the next one may bring another car.
    while (elapsed < _movementSettings->ContusionDuration()) {
        // The starting frame counts too: with a duration of 1 s and frames of 0.25 s the daze ends
        // after four waits.
        elapsed += GetTime().DeltaTime();
        co_await engine::NextFrame{};
    }
    _isContusion = false;
    // The contusion speed was set directly, so the gear index may still belong to the speed before
    // the crash.
    CheckGear();
}
