#pragma once
// An animator controller that shows which triggers fired, for checking what a component asked of
// its animator.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/media/AnimatorController.h"

namespace testing_support {

/// A controller whose state names the triggers that fired since it was last posed at "none", in
/// order and separated by spaces ("Selected Normal"), for up to `depth` triggers.
inline std::shared_ptr<const engine::AnimatorController> TriggerHistoryController(
    const std::vector<std::string_view>& triggers, int depth) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "trigger history";
    controller->triggers.assign(triggers.begin(), triggers.end());
    controller->states.push_back({"none", {}});
    std::vector<std::string> level{"none"};
    for (int step = 0; step < depth; ++step) {
        std::vector<std::string> next;
        for (const std::string& from : level) {
            for (std::string_view trigger : triggers) {
                std::string to = from == "none" ? std::string(trigger) : from + " " + std::string(trigger);
                controller->states.push_back({to, {}});
                controller->transitions.push_back({from, to, std::string(trigger), {}, std::nullopt});
                next.push_back(std::move(to));
            }
        }
        level = std::move(next);
    }
    return controller;
}

}  // namespace testing_support
