#pragma once
// The player car templates, looked up by car id.

#include <string>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Component.h"

namespace engine {
class Template;
}

class PlayerCar;

/// A player car template and the id its PlayerCar carries.
struct PlayerCarTemplate {
    const engine::Template* prefab = nullptr;
    std::string id;
};

class PlayerCarsController : public engine::Component {
    template <class, class> friend struct engine::Authoring;

public:
    /// Builds the first template whose id is `carId`, at the top level (the player controller
    /// parents it); null (logged) when none has that id or its root has no PlayerCar.
    PlayerCar* CreatePlayerCar(const std::string& carId);

private:
    std::vector<PlayerCarTemplate> _carPrefabs;
};
