#pragma once
// The pieces traffic cars are built from in game tests: the car's wiring and its trigger volumes.

#include <string>

#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/traffic/CollisionDetector.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficCarCollider.h"
#include "support/SharedAuthoring.h"

namespace testing_support {

/// What a traffic car is wired to; the parts left out stay unset.
struct TrafficCarParts {
    /// The body that turns and shakes; usually the car's own root.
    engine::Transform* body = nullptr;
    /// The slot markers behind and ahead of the car.
    engine::Transform* rear = nullptr;
    engine::Transform* front = nullptr;
    engine::Rigidbody* rigidbody = nullptr;
    /// The object holding the trigger volumes.
    engine::GameObject* colliders = nullptr;
    CollisionDetector* detector = nullptr;
    /// Units per second along the road; negative for oncoming traffic.
    float speed = 0.0f;
};

}  // namespace testing_support

template <>
struct engine::Authoring<TrafficCar, testing_support::SharedBuilderTag> {
    static void Wire(TrafficCar& car, const testing_support::TrafficCarParts& parts) {
        car._carTransform = parts.body;
        car._minTransformPosition = parts.rear;
        car._maxTransformPosition = parts.front;
        car._rigidbody = parts.rigidbody;
        car._collidersObject = parts.colliders;
        car._collisionDetector = parts.detector;
        car._speed = parts.speed;
    }
};

template <>
struct engine::Authoring<TrafficCarCollider, testing_support::SharedBuilderTag> {
    static void Kind(TrafficCarCollider& volume, TrafficCarColliderType kind) { volume._trafficCarColliderType = kind; }
};

namespace testing_support {

/// A new child `name` of `parent` at `localPosition`.
inline engine::GameObject& AddChild(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                    const engine::Vector3& localPosition = engine::Vector3(0.0f)) {
    engine::GameObject& child = scene.CreateObject(name, &parent.GetTransform());
    child.GetTransform().SetLocalPosition(localPosition);
    return child;
}

/// A trigger volume of `kind`, `size` across, on a new child `name` of the car's colliders object.
inline engine::BoxCollider& AddTrafficVolume(engine::Scene& scene, engine::GameObject& colliders,
                                             const std::string& name, TrafficCarColliderType kind,
                                             const engine::Vector3& localPosition = engine::Vector3(0.0f),
                                             const engine::Vector3& size = engine::Vectors::One) {
    engine::GameObject& object = AddChild(scene, colliders, name, localPosition);
    engine::BoxCollider& box = object.AddComponent<engine::BoxCollider>(size);
    box.SetTrigger(true);
    SharedAuthoring<TrafficCarCollider>::Kind(object.AddComponent<TrafficCarCollider>(), kind);
    return box;
}

}  // namespace testing_support
