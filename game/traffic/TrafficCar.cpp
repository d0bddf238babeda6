/*
 * Moves a car along the road by a single number, the travelled distance, which Update advances by
 * speed and PlaceOnRoad turns into a position and rotation. The sign of the speed decides the lane
 * and the facing. Initialize must come first, as it supplies the path, width and speed, and the
 * car then stands still until the level starts. Brake and Accelerate bend the distance through a
 * shared coroutine. A knock from the player or from another car ends this motion and hands the
 * body to physics.
 */
#include "game/traffic/TrafficCar.h"

#include "bezier/RoadMesh.h"
#include "bezier/RoadPath.h"
#include "engine/core/Resources.h"
#include "engine/math/Interpolation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ExactComponent.h"
#include "engine/scene/Scene.h"
#include "game/common/UprightOnRoad.h"
#include "game/common/VectorExtentions.h"
#include "game/flow/Level.h"
#include "game/traffic/CollisionDetector.h"
#include "game/traffic/TrafficCarCollider.h"
#include "game/traffic/TrafficCarInfo.h"

namespace {

// Both shifts are changes in road distance spread over the whole manoeuvre, not speeds.
constexpr float kBrakeShift = -2.0f;
constexpr float kAccelerationShift = 10.0f;
constexpr double kPlayerCollisionGuardSeconds = 1.0;
constexpr float kKnockBackForce = 50.0f;
constexpr engine::Vector3 kExplosionImpulse{0.0f, 10.0f, 0.0f};
constexpr float kImpulseHeight = 1.0f;
constexpr const char* kExplosionEffect = "NukeConeExplosionFire";
/// Explosions burning at once; a chain reaction that sets off more builds the rest.
constexpr std::size_t kExplosionsAtOnce = 4;

/// The first volume of `kind` on `object` or its active descendants, depth first.
TrafficCarCollider* FindVolume(const engine::GameObject& object, TrafficCarColliderType kind) {
    // An inactive object hides its whole subtree from the search.
    if (!object.ActiveInHierarchy()) return nullptr;
    for (const auto& component : object.Components()) {
        auto* volume = engine::ExactComponent<TrafficCarCollider>(component.get());
        if (volume && volume->TrafficCarColliderType() == kind) return volume;
    }
    for (const engine::Transform* child : object.GetTransform().Children()) {
        if (TrafficCarCollider* found = FindVolume(child->GetGameObject(), kind)) return found;
    }
    return nullptr;
}

}  // namespace

void TrafficCar::ReserveEffects(engine::Scene& scene) {
    // Without the effect there is nothing to reserve, and explosions later go without it too.
    if (const engine::Template* effect = scene.GetResources().Load(kExplosionEffect)) {
        scene.Pool(*effect).Reserve(kExplosionsAtOnce);
    }
}

void TrafficCar::Initialize(Level& level, const TrafficCarInfo& trafficCarInfo) {
    _level = level;
    _roadPath = level.RoadPath();
    _roadCursor = {};
    _roadWidth = level.RoadMesh()->RoadWidth();
    _travelledDistance = trafficCarInfo.StartDistance();
    _speed = trafficCarInfo.Speed();
    // Needs the speed set above. The mirroring flips a sign, so a second call for the same car
    // would undo it.
    if (_speed < 0.0f) MirrorClearVolume();
    level.OnLevelStarted.Subscribe<&TrafficCar::Level_OnLevelStarted>(this);
    // Comes after the path, cursor, width, distance and speed are set, since it reads them all.
    PlaceOnRoad();
}

void TrafficCar::Brake(float brakeDuration) {
    // The flag is cleared only in OnReused, so a car brakes once per use; Accelerate can be
    // repeated after its coroutine ends.
    if (_isBraking) return;
    _isBraking = true;
    StartRoutine(ShiftDistanceCoroutine(kBrakeShift, brakeDuration, true));
}

void TrafficCar::Accelerate(float duration) {
    if (_isAccelerating) return;
    _isAccelerating = true;
    StartRoutine(ShiftDistanceCoroutine(kAccelerationShift, duration, false));
}

void TrafficCar::PlayerCollision(const engine::Transform& playerTransform) {
    // Measured in real time: after a hit at 10.0 s, further contacts up to and including 11.0 s
    // are ignored.
    if (GetTime().RealtimeSinceStartup() - _lastPlayerCollisionTime <= kPlayerCollisionGuardSeconds) return;
    // Set here and not in Explode, so a car struck by another car does not set off further cars
    // itself.
    _isExploded = true;
    const engine::Vector3 away = GetTransform().Position() - playerTransform.Position();
    // The player standing exactly on the car's root gives no direction; the car then only drops.
    const engine::Vector3 direction =
        glm::length(away) > 0.0f ? SetY(glm::normalize(away), 0.0f) : engine::Vectors::Zero;
    // The height is dropped after normalizing, so a height difference weakens the push: an offset
    // of (3, 4, 0) gives (0.6, 0, 0) and an impulse of (30, 0, 0), while a level offset gets the
    // full 50.
    KnockAway(direction * kKnockBackForce);
    _lastPlayerCollisionTime = GetTime().RealtimeSinceStartup();
}

void TrafficCar::Explode() { KnockAway(kExplosionImpulse); }

void TrafficCar::Update() {
    if (!_isMoving) return;
    const float deltaTime = GetTime().DeltaTime();
    _travelledDistance += deltaTime * _speed;
    PlaceOnRoad();
    OnUpdated.Raise(deltaTime);
}

bool TrafficCar::HasLeftRoad() const {
    // Both ends still count as road. A car that has braked to a stop or been knocked away is not
    // moving and so never reports having left.
    return _isMoving && _roadPath && (_travelledDistance < 0.0f || _travelledDistance > _roadPath->Length());
}

bool TrafficCar::IsOncomingBehind(float distance) const {
    // For a distance of 120, an oncoming car at 118 qualifies and one at 120 does not.
    return _isMoving && _speed < 0.0f && _travelledDistance < distance;
}

void TrafficCar::OnEnable() {
    if (_collisionDetector) {
        _collisionDetector->OnTriggerEnterDetected.Subscribe<&TrafficCar::_collisionDetector_OnTriggerEnterDetected>(
            this);
    }
}

void TrafficCar::OnDisable() {
    if (_collisionDetector) {
        _collisionDetector->OnTriggerEnterDetected.Unsubscribe<&TrafficCar::_collisionDetector_OnTriggerEnterDetected>(
            this);
    }
}

void TrafficCar::OnDestroy() {
    if (_level) _level->OnLevelStarted.Unsubscribe<&TrafficCar::Level_OnLevelStarted>(this);
}

void TrafficCar::OnReused() {
    _roadPath.reset();
    _roadCursor = {};
    _level.Reset();
    _travelledDistance = 0.0f;
    _speed = 0.0f;
    _roadWidth = 0.0f;
    _isMoving = false;
    _isExploded = false;
    _isBraking = false;
    _isAccelerating = false;
    // Minus infinity lets the first player collision after reuse pass the time guard.
    _lastPlayerCollisionTime = -std::numeric_limits<double>::infinity();
    // A car knocked away was made dynamic; the template builds it kinematic.
    if (_rigidbody) _rigidbody->SetKinematic(true);
}

void TrafficCar::PlaceOnRoad() {
    const bezier::RoadSample sample = _roadPath->SampleAtDistance(_travelledDistance, _roadCursor);
    const bool isSafeLane = _speed > 0.0f;
    const float side = isSafeLane ? 1.0f : -1.0f;
    // Oncoming cars come towards the player.
    const engine::Quaternion& upright = isSafeLane ? UprightOnRoad() : UprightAgainstTheRoad();
    // Half the road width to either side of the sampled point: a width of 8 puts the car 4 along
    // the normal or 4 against it.
    GetTransform().SetPositionAndRotation(sample.point + sample.normal * (side * _roadWidth) * 0.5f,
                                          sample.rotation * upright);
}

void TrafficCar::MirrorClearVolume() {
    TrafficCarCollider* clearVolume = FindVolume(GetGameObject(), TrafficCarColliderType::Clear);
    if (!clearVolume) return;
    engine::Transform& volume = clearVolume->GetTransform();
    // Only the local z changes sign, so a volume at z 3 moves to z -3.
    volume.SetLocalPosition(SetZ(volume.LocalPosition(), -volume.LocalPosition().z));
}

void TrafficCar::Level_OnLevelStarted() { _isMoving = true; }

void TrafficCar::_collisionDetector_OnTriggerEnterDetected(engine::Collider* other) {
    const auto* volume = other->GetGameObject().GetComponent<TrafficCarCollider>();
    // Only a car already hit by the player sets off others, and only through their Collision
    // volumes.
    if (!volume || volume->TrafficCarColliderType() != TrafficCarColliderType::Collision || !_isExploded) return;
    if (const engine::Template* effect = GetScene().GetResources().Load(kExplosionEffect)) {
        GetScene().Pool(*effect).Take().GetTransform().SetPosition(other->GetTransform().Position());
    }
    // Runs even when the effect could not be loaded; a volume without a TrafficCar above it gets
    // the effect alone.
    if (auto* struckCar = other->GetGameObject().GetComponentInParent<TrafficCar>()) struckCar->Explode();
}

void TrafficCar::KnockAway(const engine::Vector3& impulse) {
    // The body must be dynamic before the force is applied, or the force would not move it.
    _rigidbody->SetKinematic(false);
    _collidersObject->SetActive(false);
    _rigidbody->AddForceAtPosition(impulse, SetY(_maxTransformPosition->Position(), kImpulseHeight));
    // Stops Update from placing the car on the road again, which would overwrite the motion from
    // physics.
    _isMoving = false;
}

engine::Routine TrafficCar::ShiftDistanceCoroutine(float shift, float duration, bool stopAtEnd) {
    const float start = _travelledDistance;
    float time = 0.0f;
    // Each step replaces the distance the per-frame step advanced in this frame.
    while (time < duration) {
        _travelledDistance = engine::Lerp(start, start + shift, time / duration);
        co_await engine::NextFrame{};
        time += GetTime().DeltaTime();
    }
    if (stopAtEnd) {
        _isMoving = false;
    } else {
        _isAccelerating = false;
    }
}
