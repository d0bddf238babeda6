/*
 * Turns the live scene into the plain numbers the driver judges by. One pass goes from the game
 * controller to the level and its player, places the player's car along and across the road, then
 * measures the traffic cars against that place. The distance travelled by the player is the shared
 * origin, so the player part has to come first.
 */
#include "app/autoplay/RoadReader.h"

#include <algorithm>
#include <cmath>

#include "bezier/RoadMesh.h"
#include "bezier/RoadPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficCarCollider.h"
#include "game/traffic/TrafficController.h"

namespace app::autoplay {
Attempt RoadReader::Read(engine::Scene& scene, RoadView& view) {
    // Cleared before any early return, so a frame without a level or car never shows the cars of
    // the last one.
    view.driving = false;
    view.cars.clear();
    if (!_gameController) _gameController = scene.FindComponent<GameController>();
    const Level* level = _gameController ? _gameController->Level() : nullptr;
    const PlayerController* controller = level ? level->PlayerController() : nullptr;
    if (!controller) return {};
    const engine::GameObject& controllerObject = controller->GetGameObject();
    const auto* movement = controllerObject.GetComponent<PlayerMovementController>();
    const auto* car = controllerObject.GetComponentInChildren<PlayerCar>();
    const Attempt attempt{level, car, controller->ControlType()};
    // The attempt is still reported here, with driving left false and no cars listed.
    if (!movement || !car || !level->RoadPath() || !level->RoadMesh()) return attempt;

    view.driving = level->CurrentState() == LevelState::Move;
    view.speed = movement->Speed();
    // The floor of 1 keeps the top speed usable as a divisor.
    view.topSpeed = std::max(movement->MaxSpeed(), 1.0f);
    view.roadWidth = level->RoadMesh()->RoadWidth();
    if (const auto* body = car->GetGameObject().GetComponentInChildren<engine::BoxCollider>()) {
        view.length = body->Size().z;
        view.width = body->Size().x;
    }
    // Across the road from where the car stands: the safe lane lies half a road width to the
    // path's normal side.
    const float distance = movement->TravelledDistance();
    const bezier::RoadSample road = level->RoadPath()->SampleAtDistance(distance);
    const float across = glm::dot(controllerObject.GetTransform().Position() - road.point, road.normal);
    // With a road 8 wide, 4 to the normal side gives 0, the path itself 0.5, and 4 to the other
    // side 1.
    view.laneFactor = std::clamp((0.5f * view.roadWidth - across) / view.roadWidth, 0.0f, 1.0f);

    const TrafficController* traffic = level->TrafficController();
    if (!traffic) return attempt;
    for (const engine::Ref<TrafficCar>& trafficCar : traffic->CreatedTraffic()) {
        if (!trafficCar) continue;
        const float ahead = trafficCar->TravelledDistance() - distance;
        // Cars behind have a negative distance; the near ones stay, as a return to the safe lane
        // could land on them.
        if (ahead > kSightAhead || ahead < -kSightBehind) continue;
        // A car knocked off the road has its body volume switched off: no obstacle any more.
        _volumes.clear();
        trafficCar->GetGameObject().GetComponentsInChildren(_volumes);
        const auto body = std::find_if(_volumes.begin(), _volumes.end(), [](const TrafficCarCollider* volume) {
            return volume->TrafficCarColliderType() == TrafficCarColliderType::Collision;
        });
        if (body == _volumes.end()) continue;
        SeenCar& seen = view.cars.emplace_back();
        seen.ahead = ahead;
        seen.speed = trafficCar->Speed();
        // Without a box the car is still listed, with the default size of SeenCar.
        if (const auto* box = (*body)->GetGameObject().GetComponent<engine::BoxCollider>()) {
            seen.length = box->Size().z;
            seen.width = box->Size().x;
        }
    }
    // Farthest behind comes first, farthest ahead last.
    std::sort(view.cars.begin(), view.cars.end(),
              [](const SeenCar& a, const SeenCar& b) { return a.ahead < b.ahead; });
    return attempt;
}

}  // namespace app::autoplay
