#pragma once
// Traffic car models for the traffic tests, and the shared road and level builders they drive on.

#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "game/flow/Level.h"
#include "game/traffic/CollisionDetector.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficCarPositionSwimmer.h"
#include "support/LevelBuilder.h"
#include "support/TrafficCarBuilder.h"

namespace {
struct TrafficTestTag {};
}  // namespace

template <>
struct engine::Authoring<TrafficCarPositionSwimmer, TrafficTestTag> {
    static void Wire(TrafficCarPositionSwimmer& swimmer, TrafficCar& car, engine::Transform& rear,
                     engine::Transform& front) {
        swimmer._trafficCar = car;
        swimmer._minPositionTransform = rear;
        swimmer._maxPositionTransform = front;
    }
};

namespace traffic_testing {

using engine::Vector3;
using testing_support::AddChild;
using testing_support::AddTrafficVolume;
using testing_support::MeshedRoad;
using testing_support::SharedAuthoring;
using testing_support::StraightRoadPath;

inline constexpr float kRoadWidth = 8.0f;
/// The slot markers stand this far beyond either end of a model's body.
inline constexpr float kSlotMargin = 0.5f;
inline constexpr const char* kExplosionEffect = "NukeConeExplosionFire";

/// A car model: body `length` long, standing at `templatePosition` when created, so that the
/// generator's measurement by world z is tried away from the origin.
struct CarModel {
    std::string name;
    float length = 4.0f;
    Vector3 templatePosition{3.0f, 0.0f, -7.0f};

    /// From the root back to the rear slot marker (the model's root sits mid-body).
    [[nodiscard]] float Rear() const { return length * 0.5f + kSlotMargin; }
    [[nodiscard]] float SlotLength() const { return length + 2.0f * kSlotMargin; }
};

/// A traffic car template shaped like the shipped ones: a kinematic body with a solid box, the
/// Collision and Clear volumes (the Clear one behind the car) under "colliders", a collision
/// detector just around the body outside it, and the slot markers.
inline std::shared_ptr<const engine::Template> CarTemplate(const CarModel& model) {
    return std::make_shared<const engine::Template>(model.name, [model](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject(model.name);
        root.GetTransform().SetPosition(model.templatePosition);
        auto& rigidbody = root.AddComponent<engine::Rigidbody>();
        rigidbody.SetKinematic(true);
        auto& car = root.AddComponent<TrafficCar>();
        auto& swimmer = root.AddComponent<TrafficCarPositionSwimmer>();

        const float halfLength = model.length * 0.5f;
        engine::GameObject& body = AddChild(scene, root, "body");
        body.AddComponent<engine::BoxCollider>(Vector3(1.8f, 1.4f, model.length));
        engine::GameObject& rear = AddChild(scene, root, "slot_rear", Vector3(0.0f, 0.0f, -halfLength - kSlotMargin));
        engine::GameObject& front = AddChild(scene, root, "slot_front", Vector3(0.0f, 0.0f, halfLength + kSlotMargin));

        engine::GameObject& colliders = AddChild(scene, root, "colliders");
        AddTrafficVolume(scene, colliders, "collision", TrafficCarColliderType::Collision, Vector3(0.0f),
                         Vector3(2.0f, 1.5f, model.length));
        AddTrafficVolume(scene, colliders, "clear", TrafficCarColliderType::Clear,
                         Vector3(0.0f, 0.0f, -halfLength - 1.0f), Vector3(3.0f, 2.0f, 1.0f));

        engine::GameObject& detectorObject = AddChild(scene, root, "detector");
        detectorObject.AddComponent<engine::BoxCollider>(Vector3(2.4f, 1.8f, model.length + 0.4f)).SetTrigger(true);
        auto& detector = detectorObject.AddComponent<CollisionDetector>();

        SharedAuthoring<TrafficCar>::Wire(car, {.body = &body.GetTransform(),
                                                .rear = &rear.GetTransform(),
                                                .front = &front.GetTransform(),
                                                .rigidbody = &rigidbody,
                                                .colliders = &colliders,
                                                .detector = &detector});
        engine::Authoring<TrafficCarPositionSwimmer, TrafficTestTag>::Wire(swimmer, car, rear.GetTransform(),
                                                                           front.GetTransform());
        return root;
    });
}

/// The fire effect as a resource, created away from the road so that moving it shows.
inline void RegisterExplosionEffect(engine::Scene& scene) {
    scene.GetResources().Add(
        std::make_shared<const engine::Template>(kExplosionEffect, [](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& effect = s.CreateObject("fire");
            effect.GetTransform().SetPosition(Vector3(0.0f, -50.0f, 0.0f));
            return effect;
        }));
}

/// The component on the descendant of `car`'s object at `path` ("" for the root).
template <class T>
T& Part(const TrafficCar& car, const std::string& path = "") {
    engine::GameObject* object = path.empty() ? &car.GetGameObject() : car.GetGameObject().FindChild(path);
    EXPECT_TRUE(object && object->GetComponent<T>()) << "no such part at '" << path << "' of " << car.Name();
    return *object->GetComponent<T>();
}

}  // namespace traffic_testing
