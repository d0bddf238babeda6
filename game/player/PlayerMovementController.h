#pragma once
// The movement model of the player car: integrates the distance along the road from a speed,
// climbs through the gears while the finger is down, holds a cruising speed or the speed of the
// car ahead in the safe lane, slides the car between the lanes, places the player controller
// (and with it the car) on the road path each frame, and reacts to the traffic volumes the car
// reports (following, braking, crashes and the daze after one).
//
// The swipe and tutorial controllers derive from it: they replace Update and the input handler
// and build their frame from the protected steps below.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "game/player/GearInfo.h"
#include "game/player/IPlayerComponent.h"
#include "game/traffic/TrafficCarColliderType.h"

namespace bezier {
class RoadPath;
}

class Level;
class PlayerCar;
class PlayerCarMovementSettings;
class TrafficCar;

class PlayerMovementController : public engine::Component, public IPlayerComponent {
public:
    /// Each moving frame that advances the lane change: isLeft true while moving out (finger
    /// down), false while moving back; the offset factor after the step (0 safe lane, 1 fully
    /// out, not clamped).
    engine::Event<bool, float> OnOffsetChanged;
    /// After each acceleration step inside a gear (not on a gear change): the gear and the value
    /// of its curve that chose the acceleration (not clamped).
    engine::Event<const GearInfo&, float> OnGearUpdated;
    /// Finger down (true) or up (false) while the car is moving.
    engine::Event<bool> OnAccelerationActivityChanged;
    /// The player crashed into `trafficCar` (never null).
    engine::Event<PlayerCar*, TrafficCar*> OnCrashed;
    /// End of every moving frame, with the travelled distance.
    engine::Event<float> OnCurrentDistanceChanged;
    /// Every assignment to Speed, even when the value does not change.
    engine::Event<float> OnSpeedChanged;

    /// Moves the controller to the origin, takes the car, the level's road and the car's gears,
    /// sets the speed to 0, subscribes (level start, car contacts, game screen input), picks the
    /// gear and places the car at the level's start distance. Not moving until the level starts.
    void Initialize(PlayerCar& playerCar, Level& level) override;
    /// Stops moving, unsubscribes and stops the follow hint routine; the daze runs out by itself.
    void Deinitialize() override;

    [[nodiscard]] bool IsMoving() const { return _isMoving; }
    void SetIsMoving(bool isMoving) { _isMoving = isMoving; }
    /// Units per second along the road.
    [[nodiscard]] float Speed() const { return _speed; }
    /// Stores the speed and raises OnSpeedChanged.
    void SetSpeed(float speed);
    /// While true (the finish sequence) the distance is driven from outside, not by the speed.
    [[nodiscard]] bool IsForceMoving() const { return _isForceMoving; }
    void SetIsForceMoving(bool isForceMoving) { _isForceMoving = isForceMoving; }
    /// Distance along the road path; the car is placed there in the next frame.
    [[nodiscard]] float TravelledDistance() const { return _travelledDistance; }
    void SetTravelledDistance(float distance) { _travelledDistance = distance; }
    /// The speed upgrade's coefficient taken at the last level start; 0 before the first.
    [[nodiscard]] float SpeedCoeff() const { return _speedCoeff; }
    /// The car's top speed with the speed coefficient applied; 0 before the first Initialize.
    [[nodiscard]] float MaxSpeed() const;
    /// The gear in use; valid from the first Initialize on.
    [[nodiscard]] const GearInfo& CurrentGear() const { return (*_gears)[static_cast<std::size_t>(_currentGearIndex)]; }

protected:
    /// The per-frame update: one of the three lane branches, then AdvanceAlongRoad.
    void Update() override;
    /// Hook called on entering a Brake volume, after the brake flag was set; empty here.
    virtual void BreakInternal() {}
    /// Finger down (true) or up (false) from the game screen. Subscribed through this virtual,
    /// so a variant's override receives it.
    virtual void GameScreen_OnActivityChanged(bool isAccelerate);

    // Steps of a moving frame, shared with the variants.

    /// Branch 1: the timed move into the oncoming lane, then the contusion speed or Accelerate.
    void MoveTowardsOncomingLane();
    /// Branch 2: the timed move back into the safe lane; the speed does not change.
    void MoveTowardsSafeLane();
    /// Branch 3: takes the speed of the car ahead (starting the follow hint once, when
    /// `offerFollowHint`), else the contusion speed, else Cruise.
    void DriveInSafeLane(bool offerFollowHint);
    /// Brakes towards the cruising speed from above (never below it), accelerates from below.
    void Cruise();
    /// Advances the distance by the speed unless force moving, places the car and reports the
    /// distance.
    void AdvanceAlongRoad();
    /// One acceleration step in the current gear, or a shift up when within 0.1 of its scaled
    /// top speed (then nothing else happens in that call).
    void Accelerate();
    /// Selects the first gear whose scaled top speed reaches the speed; above every gear, the top
    /// gear, so the index always names a gear.
    void CheckGear();
    /// Places the controller at the travelled distance, offset from the safe lane, upright.
    void UpdatePosition();

    bool _isAccelerated = false;
    std::shared_ptr<const bezier::RoadPath> _roadPath;
    engine::Ref<PlayerCar> _playerCar;
    engine::Ref<Level> _level;
    bool _isMoving = false;
    float _roadWith = 0.0f;
    float _speed = 0.0f;
    /// 0 in the safe lane, −W fully in the oncoming lane.
    float _overtakeOffset = 0.0f;
    bool _isForceMoving = false;
    bool _isBrakeTriggered = false;
    /// The car followed in the safe lane, or absent.
    engine::Ref<TrafficCar> _triggeredCar;
    float _accelerationCoeff = 0.0f;
    float _speedCoeff = 0.0f;
    /// The car's settings asset, kept for the gears and the per-frame tunables.
    std::shared_ptr<const PlayerCarMovementSettings> _movementSettings;
    /// The settings asset's own gear list (not a copy).
    const std::vector<GearInfo>* _gears = nullptr;
    int _currentGearIndex = 0;
    float _travelledDistance = 0.0f;
    /// Set the first time the follow hint starts and never cleared: the hint comes once per
    /// controller.
    engine::RoutineHandle _showTutorialCoroutine;
    bool _isContusion = false;
    /// Progress of the lane change: 0 safe lane, 1 fully out; not clamped.
    float _offsetFactor = 0.0f;

private:
    void Level_OnLevelStarted();
    /// Takes the speed and acceleration coefficients from the upgrades registry. A missing upgrade
    /// is a content error: logged, and that coefficient is 1.
    void ApplyUpgrades();
    void _playerCar_OnTrafficCarTriggerEnter(TrafficCar* trafficCar, TrafficCarColliderType trafficCarColliderType);
    void _playerCar_OnTrafficCarTriggerExit(TrafficCar* trafficCar, TrafficCarColliderType trafficCarColliderType);
    /// Restarts the daze, knocks the traffic car away and raises OnCrashed.
    void Crash(TrafficCar& trafficCar);
    /// Waits 5 s of scaled time, then asks the game screen to show the hold hint.
    engine::Routine ShowTutorialCoroutine();
    /// Holds the daze for ContusionDuration of scaled time, then re-selects the gear.
    engine::Routine ContusionCoroutine();

    engine::RoutineHandle _contusionCoroutine;
};
