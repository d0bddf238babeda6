#pragma once
// The collider layers of the game's objects and which of them meet, so that only the pairs that
// somebody listens to are tested.

namespace engine {
class PhysicsWorld;
}

namespace authoring {

enum class PhysicsLayer : int {
    PlayerCar = 1,        ///< the player car's trigger: meets the traffic volumes
    TrafficVolume = 2,    ///< a traffic car's tagged trigger volumes
    TrafficBody = 3,      ///< a traffic car's solid body: tumbles against bodies and the ground
    TrafficDetector = 4,  ///< a traffic car's chain-reaction trigger: meets the traffic volumes
    Ground = 5,           ///< under the road, where knocked-away cars land
    Defender = 6,         ///< a prop's solid box that bounces knocked-away cars up: meets traffic bodies
};

[[nodiscard]] constexpr int LayerIndex(PhysicsLayer layer) { return static_cast<int>(layer); }

/// Makes exactly these pairs meet: player car and traffic volumes, detectors and traffic volumes,
/// traffic bodies with each other, with the ground and with defenders.
void ConfigurePhysicsLayers(engine::PhysicsWorld& physics);

}  // namespace authoring
