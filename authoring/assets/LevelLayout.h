#pragma once
// How a level is laid out, as the designer tools read it (check-content --levels, preview):
// the road and the distances along it, without building the level.

#include <memory>
#include <string>

#include "authoring/assets/RoadPathSource.h"
#include "bezier/RoadMesh.h"
#include "engine/math/Math.h"

namespace authoring {

struct LevelLayout {
    std::string id;
    /// Null when the road's anchors make no path.
    std::shared_ptr<const RoadPathSource> roadPath;
    bezier::RoadMeshSettings road;
    engine::Color asphaltColor;
    engine::Color centreLineColor;
    engine::Color shoulderColor;
    engine::Color fogColor;
    float startDistance = 0.0f;
    float targetDistance = 0.0f;
    /// Where the car comes to a stop: the target plus the finish's finishDistance.
    float stopDistance = 0.0f;
    /// Where the finish object stands, beyond the stop point.
    float finishObjectDistance = 0.0f;
};

}  // namespace authoring
