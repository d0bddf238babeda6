#pragma once
// Triangle data for a renderer. Vertices are parallel arrays (one position, normal and uv each);
// every three indices make a triangle, wound so that cross(b - a, c - a) points along its face's
// outside, as the road mesh does. Submeshes are index runs, each drawn with one material slot of
// the MeshRenderer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct Submesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    std::uint32_t materialIndex = 0;  ///< slot in the MeshRenderer's materials
};

struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<Submesh> submeshes;

    /// A box of `size` (world units) centred on the origin, one material slot; each face has its
    /// own four vertices so that its normals are flat.
    static Mesh Box(const Vector3& size);

    /// Adds `part` as placed by `placement` (from the part's space to this mesh's), its submeshes
    /// drawing with the material slots from `firstMaterial` on. A mirroring placement keeps the
    /// part's faces wound towards their outside.
    void Append(const Mesh& part, const glm::mat4& placement, std::uint32_t firstMaterial);

    /// What would make a renderer read out of bounds, as a sentence; nothing when well formed.
    [[nodiscard]] std::optional<std::string> Problem() const;
};

}  // namespace engine
