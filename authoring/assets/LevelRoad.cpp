#include "authoring/assets/LevelRoad.h"

#include <utility>

namespace authoring {

namespace {

// Room around the road where knocked-away cars still land on something.
constexpr float kGroundMargin = 60.0f;
constexpr float kGroundThickness = 2.0f;

/// The road mesh's triangles as the renderer's mesh, one material slot per road material.
engine::Mesh ToRenderMesh(const bezier::RoadMeshData& data) {
    engine::Mesh mesh;
    mesh.positions = data.positions;
    mesh.normals = data.normals;
    mesh.uvs = data.uvs;
    mesh.indices = data.indices;
    for (const bezier::RoadMeshSubset& subset : data.subsets) {
        mesh.submeshes.push_back({subset.firstIndex, subset.indexCount, static_cast<std::uint32_t>(subset.material)});
    }
    return mesh;
}

}  // namespace

RoadSurface::RoadSurface(const bezier::RoadPath& path, const bezier::RoadMeshSettings& settings)
    : mesh(path, settings), renderMesh(ToRenderMesh(mesh.Data())) {
    const std::vector<engine::Vector3>& positions = mesh.Data().positions;
    engine::Vector3 low = positions.front();
    engine::Vector3 high = low;
    for (const engine::Vector3& position : positions) {
        low = glm::min(low, position);
        high = glm::max(high, position);
    }
    groundSize = {high.x - low.x + 2.0f * kGroundMargin, kGroundThickness, high.z - low.z + 2.0f * kGroundMargin};
    groundCenter = {(low.x + high.x) * 0.5f, low.y - kGroundThickness * 0.5f, (low.z + high.z) * 0.5f};
}

LevelRoad::LevelRoad(std::shared_ptr<const bezier::RoadPath> path, const bezier::RoadMeshSettings& settings)
    : _path(std::move(path)), _settings(settings) {
    bezier::RoadMesh::Check(*_path, _settings);
}

std::shared_ptr<const RoadSurface> LevelRoad::Surface() {
    std::shared_ptr<const RoadSurface> surface = _surface.lock();
    if (!surface) {
        surface = std::make_shared<const RoadSurface>(*_path, _settings);
        _surface = surface;
    }
    return surface;
}

}  // namespace authoring
