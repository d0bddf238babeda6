#pragma once
// A level's road. The path is read and checked when the content loads, and built again from its
// anchors when a level is created (RoadPathSource.h). The surface (the road mesh, held only by the
// renderer's mesh and only when anything draws the level, and the ground beneath) is built when a
// level is created too. Both are shared by the levels alive at once and released when the last of
// them is gone, so only the road being played takes their memory.

#include <memory>
#include <optional>

#include "authoring/ContentDrawing.h"
#include "authoring/assets/RoadPathSource.h"
#include "authoring/assets/SharedWhileHeld.h"
#include "bezier/RoadMesh.h"
#include "bezier/RoadPath.h"
#include "engine/math/Math.h"
#include "engine/media/Mesh.h"

namespace authoring {

/// What a level's objects draw and stand on.
struct RoadSurface {
    RoadSurface(const bezier::RoadPath& path, const bezier::RoadMeshSettings& settings, ContentDrawing drawing);

    /// The road's width for the game; its triangles were handed to renderMesh.
    bezier::RoadMesh mesh;
    /// The road mesh's triangles cut into pieces along the road for culling: per road material,
    /// one submesh for every stretch of a few hundred units. None when nothing draws the road.
    std::optional<engine::Mesh> renderMesh;
    /// A slab under the whole road, its top at the road's lowest point.
    engine::Vector3 groundCenter;
    engine::Vector3 groundSize;
};

class LevelRoad {
public:
    /// Throws std::invalid_argument for settings no mesh can be built with on this path, as
    /// bezier::RoadMesh would.
    LevelRoad(std::shared_ptr<const RoadPathSource> path, const bezier::RoadMeshSettings& settings,
              ContentDrawing drawing = ContentDrawing::Drawn);

    /// The path of a level alive, or a new one.
    [[nodiscard]] std::shared_ptr<const bezier::RoadPath> Path() const { return _path->Path(); }
    /// The surface of a level alive, or a new one.
    [[nodiscard]] std::shared_ptr<const RoadSurface> Surface();

private:
    std::shared_ptr<const RoadPathSource> _path;
    bezier::RoadMeshSettings _settings;
    ContentDrawing _drawing;
    SharedWhileHeld<RoadSurface> _surface;
};

}  // namespace authoring
