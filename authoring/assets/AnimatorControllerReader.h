#pragma once
// Reads an animation controller (its states and clips, parameters and transitions) and checks
// it with the engine's validation, so a faulty controller stops start-up instead of a frame.

#include <memory>
#include <string>

#include "engine/content/ContentNode.h"
#include "engine/media/AnimatorController.h"

namespace authoring {

/// The controller in `node`, called `name` in messages, with ValidateController's problems
/// recorded at `node`.
[[nodiscard]] std::shared_ptr<const engine::AnimatorController> ReadAnimatorController(const engine::ContentNode& node,
                                                                                       std::string name);

}  // namespace authoring
