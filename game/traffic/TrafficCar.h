#pragma once
// A traffic car: follows the road at a constant signed speed in the safe lane (speed > 0) or the
// oncoming lane, carries the trigger volumes the player reacts to, is knocked away when the
// player hits it, and then blows up every traffic car whose body it tumbles into.

#include <limits>
#include <memory>

#include "bezier/ArcLengthSpline.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace bezier {
class RoadPath;
}
namespace engine {
class Collider;
class GameObject;
class Rigidbody;
class Scene;
class Transform;
}  // namespace engine

class CollisionDetector;
class Level;
class TrafficCarInfo;

class TrafficCar final : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    /// After every frame in which the car moved, with that frame's scaled delta time (s).
    engine::Event<float> OnUpdated;

    /// Builds ahead the explosions that cars the player hit set off, so a crash builds nothing.
    static void ReserveEffects(engine::Scene& scene);

    /// Takes the level's road, places the car at the record's distance in its lane (turned to
    /// face the player when oncoming, with its Clear volume mirrored) and starts it when the
    /// level starts. Call once, right after creating the car.
    void Initialize(Level& level, const TrafficCarInfo& trafficCarInfo);
    /// Recedes 2 units along the road over `brakeDuration` seconds, then stops. Once per car.
    void Brake(float brakeDuration);
    /// Advances 10 extra units along the road over `duration` seconds; ignored while one runs.
    void Accelerate(float duration);
    /// The player crashed into the car; `playerTransform` stands at the player's place on the
    /// road. The car turns into a physics body knocked away from the player. Calls within 1 s of
    /// real time of the last accepted one are ignored.
    void PlayerCollision(const engine::Transform& playerTransform);
    /// Blown up by a car the player hit: a physics body thrown straight up. Does not spread.
    void Explode();

    /// Signed speed in units per second, fixed at Initialize.
    [[nodiscard]] float Speed() const { return _speed; }
    [[nodiscard]] float TravelledDistance() const { return _travelledDistance; }
    /// The car body, a child of the root.
    [[nodiscard]] engine::Transform* CarTransform() const { return _carTransform.Get(); }
    /// Authored marker; the game does not read it.
    [[nodiscard]] engine::Transform* MinTransformPosition() const { return _minTransformPosition.Get(); }
    /// Knock-back and blow-up impulses are applied at its position, at height 1.
    [[nodiscard]] engine::Transform* MaxTransformPosition() const { return _maxTransformPosition.Get(); }
    [[nodiscard]] bool IsMoving() const { return _isMoving; }
    void SetIsMoving(bool isMoving) { _isMoving = isMoving; }
    /// Still driving, but past either end of the road, where it would only pile up at the end point.
    [[nodiscard]] bool HasLeftRoad() const;
    /// Oncoming, still driving, and below the road distance `distance`.
    [[nodiscard]] bool IsOncomingBehind(float distance) const;
    /// The player crashed into it: knocked away, its chain reaction blows up the cars it meets.
    [[nodiscard]] bool WasHitByPlayer() const { return _isExploded; }

protected:
    /// While moving: advances by the speed, places the car, raises OnUpdated.
    void Update() override;
    /// Follows the collision detector for the chain reaction.
    void OnEnable() override;
    void OnDisable() override;
    /// Ends the level-start subscription, so a car removed before the drive begins is not called.
    void OnDestroy() override;
    /// Back from the traffic pool: not placed, not driving, not hit, its body kinematic again.
    void OnReused() override;

private:
    /// Root at the lane beside the path at the travelled distance, upright, facing its direction.
    void PlaceOnRoad();
    /// Negates the local z of the first Clear volume (oncoming cars face the other way).
    void MirrorClearVolume();
    void Level_OnLevelStarted();
    void _collisionDetector_OnTriggerEnterDetected(engine::Collider* other);
    /// Makes the body dynamic, switches the trigger volumes off and applies `impulse` at the
    /// MaxTransformPosition marker at height 1; the car stops being driven.
    void KnockAway(const engine::Vector3& impulse);
    /// Moves the distance by `shift` over `duration` seconds; at the end either stops the car
    /// (a brake) or allows the next acceleration.
    engine::Routine ShiftDistanceCoroutine(float shift, float duration, bool stopAtEnd);

    engine::Ref<engine::Transform> _carTransform;
    engine::Ref<engine::Transform> _minTransformPosition;
    engine::Ref<engine::Transform> _maxTransformPosition;
    engine::Ref<engine::Rigidbody> _rigidbody;
    /// Holds every TrafficCarCollider volume; switched off when the car is hit or blown up.
    engine::Ref<engine::GameObject> _collidersObject;
    /// Its volume lies outside the colliders object, so it keeps working after a hit.
    engine::Ref<CollisionDetector> _collisionDetector;
    std::shared_ptr<const bezier::RoadPath> _roadPath;
    /// Where on the road the car was placed last; it moves on a little each frame.
    bezier::ArcLengthSpline::Cursor _roadCursor;
    /// The level whose start this car waits for.
    engine::Ref<Level> _level;
    float _travelledDistance = 0.0f;
    float _speed = 0.0f;
    float _roadWidth = 0.0f;
    bool _isMoving = false;
    bool _isExploded = false;
    bool _isBraking = false;
    bool _isAccelerating = false;
    /// Real seconds since start-up of the last accepted player hit; none yet at first, so the
    /// first hit counts even in the first second after start-up.
    double _lastPlayerCollisionTime = -std::numeric_limits<double>::infinity();
};
