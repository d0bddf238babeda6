#pragma once
// The player's car: body, colliders, camera and movement settings. It turns the physics contacts
// with traffic trigger volumes into events that carry the traffic car and the kind of volume.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/traffic/TrafficCarColliderType.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

class PlayerCarMovementSettings;
class TrafficCar;

class PlayerCar : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    PlayerCar();

    /// A traffic volume began to overlap the car. Every kind is reported for traffic moving in
    /// the player's direction (speed > 0); only Collision for oncoming or stopped traffic. The
    /// traffic car is never null: a volume that belongs to no traffic car is not reported.
    engine::Event<TrafficCar*, TrafficCarColliderType> OnTrafficCarTriggerEnter;
    /// A volume of traffic moving in the player's direction stopped overlapping the car.
    engine::Event<TrafficCar*, TrafficCarColliderType> OnTrafficCarTriggerExit;

    /// "player_car_1" or "player_car_1_swipe" for the cars the game builds.
    [[nodiscard]] const std::string& Id() const { return _id; }
    [[nodiscard]] const std::shared_ptr<const PlayerCarMovementSettings>& MovementSettings() const {
        return _movementSettings;
    }
    /// Authored marker; the game does not read it.
    [[nodiscard]] engine::Transform* MinPositionTransform() const { return _minPositionTransform.Get(); }
    /// Authored marker; the game does not read it.
    [[nodiscard]] engine::Transform* MaxPositionTransform() const { return _maxPositionTransform.Get(); }
    /// Traffic volumes whose enter was reported and whose exit was not yet.
    [[nodiscard]] const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return _colliders; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    struct TrafficContact {
        TrafficCar* trafficCar;
        TrafficCarColliderType kind;
    };
    /// The traffic car owning `other` (its object or the nearest ancestor) and the kind tagged on
    /// `other`'s own object; nothing when either is missing.
    [[nodiscard]] static std::optional<TrafficContact> FindTrafficContact(engine::Collider& other);

    std::string _id;
    std::shared_ptr<const PlayerCarMovementSettings> _movementSettings;
    engine::Ref<engine::Transform> _minPositionTransform;
    engine::Ref<engine::Transform> _maxPositionTransform;
    std::vector<engine::Ref<engine::Collider>> _colliders;
};
