#pragma once
// Where a road passes over itself: seen from above, one stretch of its lanes lies over another
// stretch further along. The height between the two decides whether cars fit under the bridge.

#include <cstdint>
#include <optional>

#include "bezier/RoadPath.h"

namespace bezier {

struct RoadCrossing {
    /// Distances along the path of the two stretches, one above the other.
    float upperDistance = 0.0f;
    float lowerDistance = 0.0f;
    /// The stretches lie between these anchors and the next ones.
    std::uint32_t upperSegment = 0;
    std::uint32_t lowerSegment = 0;
    /// Height of the upper stretch's surface over the lower one's.
    float clearance = 0.0f;
};

/// The place where the lanes (`laneHalfWidth` either side of the path) pass over themselves with
/// the least height between them, looked for every `spacing` units along the path; none when the
/// road never does. A road that bends no tighter than its half-width needs a loop to come back
/// over itself, so stretches closer along it than the lanes are wide never count.
[[nodiscard]] std::optional<RoadCrossing> FindLowestCrossing(const RoadPath& path, float laneHalfWidth,
                                                             float spacing = 1.0f);

}  // namespace bezier
