#pragma once
// The scene's traffic container, alive for the whole game: asks its generator for each level's
// traffic and destroys every car it created when the level is torn down.

#include <cstddef>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Template;
}

class Level;
class TrafficCar;
class TrafficGenerator;

class TrafficController : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    /// The car models traffic is made of; each builds a TrafficCar with a TrafficCarPositionSwimmer.
    [[nodiscard]] const std::vector<const engine::Template*>& TrafficCarPrefabs() const { return _trafficCarPrefabs; }
    /// Farther along the road than a traffic car's volumes reach from its root, or a car the player
    /// knocked away lies from where it was hit.
    static constexpr float kOutOfPlayMargin = 50.0f;

    /// Every car created since the last Clear, in creation order. Cars overtaken or retired since
    /// test absent until the next retirement pass drops them.
    [[nodiscard]] const std::vector<engine::Ref<TrafficCar>>& CreatedTraffic() const { return _createdTraffic; }

    /// Hands `level` to the generator.
    void GenerateTraffic(Level& level);
    /// Records a car the generator made, so Clear destroys it.
    void AddCreatedTraffic(TrafficCar& trafficCar);
    /// Room for `count` more cars than are recorded now, so recording them allocates nothing.
    void ReserveCreatedTraffic(std::size_t count);
    /// Destroys every created car that still exists, stops the generator, empties the list.
    void Clear();
    /// Drops the cars that are gone, then destroys the cars out of play: those that drove off the
    /// road, and the oncoming ones that have left the player (at road distance `playerDistance`)
    /// and every car the player hit far enough behind that nothing can meet them any more.
    void RetireTrafficOutOfPlay(float playerDistance);

private:
    std::vector<const engine::Template*> _trafficCarPrefabs;
    engine::Ref<TrafficGenerator> _trafficGenerator;
    std::vector<engine::Ref<TrafficCar>> _createdTraffic;
};
