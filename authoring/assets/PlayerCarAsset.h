#pragma once
// A player car: movement settings and gears, its trigger collider, its look with the driver in
// and out of the car, its animator and result camera, read from cars/NAME.json.

#include <memory>
#include <string>

#include "engine/content/ContentNode.h"

namespace engine {
class Template;
}

namespace authoring {

class ContentFiles;

/// The template of the player car in `node`, whose id is `id` (its file name).
[[nodiscard]] std::shared_ptr<const engine::Template> ReadPlayerCar(const engine::ContentNode& node,
                                                                    const std::string& id, ContentFiles& files);

}  // namespace authoring
