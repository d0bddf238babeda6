#pragma once
// Checks for the content loader, so that a controller that does not fit its use stops start-up
// with a clear message instead of misbehaving in a frame. Every check returns one sentence per
// problem, naming the controller and what to change; an empty list means all is well.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/AnimatorController.h"

namespace engine {

class GameObject;

/// Problems inside the controller: no states; a state, trigger or integer defined twice; a clip
/// length that is not positive or a speed that is negative; a transition naming a state,
/// trigger or integer that is not defined, with a negative exit time, or with nothing to wait
/// for (no trigger, condition or exit time), which would fire the moment it is reached.
[[nodiscard]] std::vector<std::string> ValidateController(const AnimatorController& controller);

/// The names a component uses that the controller lacks, each as `trigger "Shake"`,
/// `integer "Count"` or `state "Rotation"`, in the order given.
[[nodiscard]] std::vector<std::string> ValidateNames(const AnimatorController& controller,
                                                     std::span<const std::string_view> triggers,
                                                     std::span<const std::string_view> integers,
                                                     std::span<const std::string_view> states);

/// Tracks whose path finds no object below `animatorObject`, and alpha tracks on an object
/// without an IAlphaTarget. Each problem is told once.
[[nodiscard]] std::vector<std::string> ValidateBindings(const AnimatorController& controller,
                                                        GameObject& animatorObject);

}  // namespace engine
