#include "game/player/PlayerController.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/player/IPlayerComponent.h"
#include "game/player/PlayerCar.h"

namespace {

/// Calls `call` on every IPlayerComponent of `object`, in attachment order.
template <class Call>
void ForEachPlayerComponent(const engine::GameObject& object, Call&& call) {
    const auto& components = object.Components();
    // By index and up to the count at the start: a component may attach others while it runs.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (auto* playerComponent = dynamic_cast<IPlayerComponent*>(components[i].get())) call(*playerComponent);
    }
}

}  // namespace

void PlayerController::Initialize(PlayerCar& playerCar, Level& level) {
    _playerCar = playerCar;

    // Without an authored root the car hangs under the controller itself.
    engine::Transform& root = _rootTransform ? *_rootTransform : GetTransform();
    engine::Transform& carTransform = playerCar.GetTransform();
    carTransform.SetParent(&root, true);
    carTransform.SetLocalPosition(engine::Vectors::Zero);

    _isInitialized = true;
    ForEachPlayerComponent(GetGameObject(), [&](IPlayerComponent& component) { component.Initialize(playerCar, level); });
}

void PlayerController::Deinitialize() {
    _isInitialized = false;
    ForEachPlayerComponent(GetGameObject(), [](IPlayerComponent& component) { component.Deinitialize(); });
}

void PlayerController::OnDestroy() {
    if (_isInitialized) Deinitialize();
}
