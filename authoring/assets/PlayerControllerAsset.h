#pragma once
// A player controller: the control type it serves, its player components in attachment order,
// its camera and the transform the car is placed under, read from controllers/NAME.json.

#include <memory>
#include <string>

#include "engine/content/ContentNode.h"

namespace engine {
class Template;
}

namespace authoring {

struct PlayerControllerAsset {
    std::shared_ptr<const engine::Template> prefab;
    std::string controlType;
};

/// The controller in `node`, its template named `name` (its file name).
[[nodiscard]] PlayerControllerAsset ReadPlayerController(const engine::ContentNode& node, const std::string& name);

}  // namespace authoring
