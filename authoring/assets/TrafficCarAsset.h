#pragma once
// A traffic car model: its look, kinematic body, tagged trigger volumes, chain-reaction detector
// and slot markers, read from traffic/cars/NAME.json.

#include <memory>
#include <string>

#include "engine/content/ContentNode.h"

namespace engine {
class Template;
}

namespace authoring {

/// The template of the traffic car model in `node`, named `name` (its file name).
[[nodiscard]] std::shared_ptr<const engine::Template> ReadTrafficCar(const engine::ContentNode& node,
                                                                     const std::string& name);

}  // namespace authoring
