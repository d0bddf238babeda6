#pragma once

#include <vector>

#include "bezier/CubicBezier.h"
#include "bezier/RoadPathDescription.h"

namespace bezier {

/// Checks the description and turns it into one cubic segment per pair of consecutive anchors,
/// filling in the handles that were left out. Throws std::invalid_argument naming the anchor
/// and what is wrong with it.
std::vector<CubicBezier> BuildPathSegments(const RoadPathDescription& description);

}  // namespace bezier
