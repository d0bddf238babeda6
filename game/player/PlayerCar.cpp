#include "game/player/PlayerCar.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficCarCollider.h"

namespace {

/// Traffic in the player's direction shows the car all its volumes; oncoming or stopped traffic
/// only its body, and only on the way in.
bool MovesForward(const TrafficCar& trafficCar) { return trafficCar.Speed() > 0.0f; }

/// Traffic volumes the car overlaps at once that it records without growing its list.
constexpr std::size_t kOverlappedVolumesRoom = 64;

}  // namespace

PlayerCar::PlayerCar() { _colliders.reserve(kOverlappedVolumesRoom); }

std::optional<PlayerCar::TrafficContact> PlayerCar::FindTrafficContact(engine::Collider& other) {
    const engine::GameObject& volume = other.GetGameObject();
    const auto* trafficCarCollider = volume.GetComponent<TrafficCarCollider>();
    if (!trafficCarCollider) return std::nullopt;
    auto* trafficCar = volume.GetComponentInParent<TrafficCar>();
    if (!trafficCar) return std::nullopt;
    return TrafficContact{trafficCar, trafficCarCollider->TrafficCarColliderType()};
}

void PlayerCar::OnTriggerEnter(engine::Collider& other) {
    const std::optional<TrafficContact> contact = FindTrafficContact(other);
    if (!contact) {
        if (other.GetGameObject().GetComponent<TrafficCarCollider>()) {
            engine::Log::Warning("PlayerCar '" + Name() + "': the traffic volume on object '" + other.Name() +
                                 "' belongs to no TrafficCar, so the contact is ignored; put the volume under a "
                                 "traffic car's root object.");
        }
        return;
    }
    if (contact->kind != TrafficCarColliderType::Collision && !MovesForward(*contact->trafficCar)) return;

    // Volumes destroyed while overlapping (overtaken cars) never report an exit: drop them here.
    std::erase_if(_colliders, [](const engine::Ref<engine::Collider>& collider) { return !collider; });
    _colliders.emplace_back(other);
    OnTrafficCarTriggerEnter.Raise(contact->trafficCar, contact->kind);
}

void PlayerCar::OnTriggerExit(engine::Collider& other) {
    const std::optional<TrafficContact> contact = FindTrafficContact(other);
    if (!contact || !MovesForward(*contact->trafficCar)) return;

    const auto entered = std::find_if(_colliders.begin(), _colliders.end(),
                                      [&other](const engine::Ref<engine::Collider>& collider) { return collider == &other; });
    if (entered != _colliders.end()) _colliders.erase(entered);
    OnTrafficCarTriggerExit.Raise(contact->trafficCar, contact->kind);
}
