#pragma once
// A level's road path kept as its anchors. The path itself (its segments and arc-length tables,
// tens of kilobytes a level) is built when something asks for it and shared while anything holds
// it, so of all the levels only the one being played, or looked at by a tool, holds its path.

#include <memory>
#include <utility>

#include "authoring/assets/SharedWhileHeld.h"
#include "bezier/RoadPath.h"
#include "bezier/RoadPathDescription.h"

namespace authoring {

class RoadPathSource {
public:
    explicit RoadPathSource(bezier::RoadPathDescription anchors) : _anchors(std::move(anchors)) {}

    /// The path shared with whoever holds it, or a new one. Throws std::invalid_argument as
    /// bezier::RoadPath does; the content loader builds each path once to check it, so the
    /// paths of content that loaded build.
    [[nodiscard]] std::shared_ptr<const bezier::RoadPath> Path() const;

private:
    bezier::RoadPathDescription _anchors;
    SharedWhileHeld<bezier::RoadPath> _path;
};

}  // namespace authoring
