#pragma once
// Reads the RoadView off the scene of a level attempt: the player's car where the camera shows
// it and the traffic cars in sight, by their places on the road and the way they move. It looks
// at what is on the road, never at what the traffic generator plans to send.

#include <string_view>
#include <vector>

#include "app/autoplay/RoadView.h"
#include "engine/scene/Ref.h"

namespace engine {
class Scene;
}

class GameController;
class Level;
class PlayerCar;
class TrafficCarCollider;

namespace app::autoplay {

/// The level attempt on screen: what the driver drives and how it steers.
struct Attempt {
    const Level* level = nullptr;
    const PlayerCar* car = nullptr;
    std::string_view controlType;
};

class RoadReader {
public:
    /// How far along the road the driver sees cars, ahead and in the mirror (units).
    static constexpr float kSightAhead = 220.0f;
    static constexpr float kSightBehind = 30.0f;

    /// The level attempt now (all null between attempts); `view` is filled for it, with
    /// `view.driving` false outside the drive.
    Attempt Read(engine::Scene& scene, RoadView& view);

private:
    engine::Ref<GameController> _gameController;
    std::vector<TrafficCarCollider*> _volumes;
};

}  // namespace app::autoplay
