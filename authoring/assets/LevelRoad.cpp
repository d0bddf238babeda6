#include "authoring/assets/LevelRoad.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace authoring {

namespace {

// Room around the road where knocked-away cars still land on something.
constexpr float kGroundMargin = 60.0f;
constexpr float kGroundThickness = 2.0f;

// How much road one submesh of the renderer's mesh covers. A renderer culls each submesh on its
// own, so only the pieces near the camera are drawn; the fog hides the road a few hundred units on.
constexpr float kPieceLength = 200.0f;

/// The road mesh's triangles as the renderer's mesh: for each road material in turn, one submesh
/// per piece of road kPieceLength long, with the material as its slot. Each triangle goes to the
/// piece where its first corner lies; within a piece the triangles keep their order. The vertices
/// move over as they are.
engine::Mesh ToRenderMesh(bezier::RoadMeshData data, float roadWidth) {
    engine::Mesh mesh;
    mesh.positions = std::move(data.positions);
    mesh.normals = std::move(data.normals);
    mesh.uvs = std::move(data.uvs);
    mesh.indices.reserve(data.indices.size());
    // v is the distance along the path over the road width.
    const auto pieceOf = [&](std::uint32_t firstIndex) {
        return static_cast<std::uint32_t>(mesh.uvs[data.indices[firstIndex]].y * roadWidth / kPieceLength);
    };
    struct Triangle {
        std::uint32_t piece;
        std::uint32_t firstIndex;
    };
    std::vector<Triangle> triangles;
    for (const bezier::RoadMeshSubset& subset : data.subsets) {
        triangles.clear();
        for (std::uint32_t index = subset.firstIndex; index < subset.firstIndex + subset.indexCount; index += 3) {
            triangles.push_back({pieceOf(index), index});
        }
        std::stable_sort(triangles.begin(), triangles.end(),
                         [](const Triangle& a, const Triangle& b) { return a.piece < b.piece; });
        const auto material = static_cast<std::uint32_t>(subset.material);
        for (std::size_t i = 0; i < triangles.size(); ++i) {
            if (i == 0 || triangles[i].piece != triangles[i - 1].piece) {
                mesh.submeshes.push_back({static_cast<std::uint32_t>(mesh.indices.size()), 0, material});
            }
            const auto corners = data.indices.begin() + triangles[i].firstIndex;
            mesh.indices.insert(mesh.indices.end(), corners, corners + 3);
            mesh.submeshes.back().indexCount += 3;
        }
    }
    return mesh;
}

}  // namespace

RoadSurface::RoadSurface(const bezier::RoadPath& path, const bezier::RoadMeshSettings& settings,
                         ContentDrawing drawing)
    : mesh(path, settings) {
    bezier::RoadMeshData triangles = mesh.TakeData();
    const std::vector<engine::Vector3>& positions = triangles.positions;
    engine::Vector3 low = positions.front();
    engine::Vector3 high = low;
    for (const engine::Vector3& position : positions) {
        low = glm::min(low, position);
        high = glm::max(high, position);
    }
    groundSize = {high.x - low.x + 2.0f * kGroundMargin, kGroundThickness, high.z - low.z + 2.0f * kGroundMargin};
    groundCenter = {(low.x + high.x) * 0.5f, low.y - kGroundThickness * 0.5f, (low.z + high.z) * 0.5f};
    if (drawing == ContentDrawing::Drawn) renderMesh = ToRenderMesh(std::move(triangles), mesh.RoadWidth());
}

LevelRoad::LevelRoad(std::shared_ptr<const RoadPathSource> path, const bezier::RoadMeshSettings& settings,
                     ContentDrawing drawing)
    : _path(std::move(path)), _settings(settings), _drawing(drawing) {
    bezier::RoadMesh::Check(*Path(), _settings);
}

std::shared_ptr<const RoadSurface> LevelRoad::Surface() {
    return _surface.Get([this] { return std::make_shared<const RoadSurface>(*Path(), _settings, _drawing); });
}

}  // namespace authoring
