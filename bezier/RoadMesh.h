#pragma once
// The road's surface as plain triangle data for a renderer: two lanes of asphalt with a painted
// centre line, and a shoulder beyond each edge, laid across the path along its normal.

#include <cstdint>
#include <utility>
#include <vector>

#include "bezier/RoadPath.h"
#include "engine/math/Math.h"

namespace bezier {

enum class RoadMaterial : std::uint8_t { Asphalt, CentreLine, Shoulder };

struct RoadMeshSettings {
    float roadWidth = 8.0f;         ///< W: one lane's width; the asphalt spans W either side of the path (world units)
    float centreLineWidth = 0.15f;  ///< painted stripe down the middle; 0 for none
    float shoulderWidth = 1.5f;     ///< verge beyond each asphalt edge; 0 for none
    float sampleSpacing = 2.0f;     ///< largest distance between cross-sections along the path
};

/// A run of `indexCount` indices from `firstIndex` drawn with one material.
struct RoadMeshSubset {
    RoadMaterial material = RoadMaterial::Asphalt;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// Triangles are wound so that cross(b - a, c - a) points along their vertex normals (up).
/// uv: u runs across the road, 0 at the left asphalt edge and 1 at the right one; v is the
/// distance along the path divided by the road width, so a square texture tiles the asphalt.
struct RoadMeshData {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<RoadMeshSubset> subsets;  ///< one per material present
};

/// From the path to the outer edge of the shoulder: W + the shoulder's width.
[[nodiscard]] float RoadHalfWidth(const RoadMeshSettings& settings);

class RoadMesh {
public:
    /// Throws std::invalid_argument when a width or the spacing is not finite or too small
    /// (road width and spacing under 0.1, other widths under 0), the line covers the road, or the
    /// path bends tighter than the road's half-width somewhere (naming the anchors there).
    RoadMesh(const RoadPath& path, const RoadMeshSettings& settings);

    /// Throws what the constructor would throw for these settings on this path, without building
    /// the mesh: content is checked when it loads, and the mesh is built when its level is.
    static void Check(const RoadPath& path, const RoadMeshSettings& settings);

    /// W: the lanes lie W / 2 to either side of the path.
    [[nodiscard]] float RoadWidth() const { return _roadWidth; }
    [[nodiscard]] const RoadMeshData& Data() const { return _data; }
    /// Hands the triangles over to whoever keeps them from now on (a renderer's mesh); the road
    /// keeps its width, and Data() is empty afterwards.
    [[nodiscard]] RoadMeshData TakeData() { return std::exchange(_data, {}); }

private:
    float _roadWidth;
    RoadMeshData _data;
};

}  // namespace bezier
