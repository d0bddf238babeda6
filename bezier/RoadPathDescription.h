#pragma once
// What a level's road path is authored as; the content loader fills it from JSON.

#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace bezier {

/// One point the road passes through, in world units. Handles are offsets from the anchor to its
/// control points. A missing handle is made smooth: it points opposite the anchor's other handle
/// when that one is given, otherwise along the line from the previous to the next anchor (at an
/// end, towards the neighbour's control point); its length is 1/3 of the distance to the
/// neighbour on its side.
struct RoadAnchor {
    engine::Vector3 position{0.0f};
    std::optional<engine::Vector3> handleIn;   ///< towards the previous anchor; ignored on the first anchor
    std::optional<engine::Vector3> handleOut;  ///< towards the next anchor; ignored on the last anchor
};

/// An open path through at least two anchors, in driving order.
struct RoadPathDescription {
    std::vector<RoadAnchor> anchors;
};

}  // namespace bezier
