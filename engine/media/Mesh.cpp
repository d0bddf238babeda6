/*
 * Builds, joins and checks indexed triangle meshes. Box creates a complete mesh from a table of
 * faces, and Append copies another mesh behind the existing data, shifting its vertex indices,
 * index runs and material slots to their new places. Problem checks the result in an order where
 * each test relies on the ones before it.
 */
#include "engine/media/Mesh.h"

#include <array>

namespace engine {

namespace {

struct BoxFace {
    Vector3 normal;
    Vector3 right;  ///< along the face; up = cross(right, normal)
};

// The corners go (-right, -up), (-right, +up), (+right, +up), (+right, -up); with up taken as
// cross(right, normal) that winds both triangles of a face towards its outside.
constexpr std::array<BoxFace, 6> kBoxFaces{{
    {{1, 0, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, -1}},
    {{0, 1, 0}, {1, 0, 0}},
    {{0, -1, 0}, {-1, 0, 0}},
    {{0, 0, 1}, {-1, 0, 0}},
    {{0, 0, -1}, {1, 0, 0}},
}};

}  // namespace

Mesh Mesh::Box(const Vector3& size) {
    const Vector3 half = size * 0.5f;
    constexpr std::array<Vector2, 4> kCorners{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
    Mesh mesh;
    for (const BoxFace& face : kBoxFaces) {
        // For the +x face, cross((0, 0, 1), (1, 0, 0)) gives up = (0, 1, 0).
        const Vector3 up = glm::cross(face.right, face.normal);
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (const Vector2& corner : kCorners) {
            // The sum has 1 or -1 in each component, which half then scales: for size (2, 4, 6)
            // the first corner of the +x face is (1, -1, -1) * (1, 2, 3) = (1, -2, -3).
            mesh.positions.push_back((face.normal + face.right * corner.x + up * corner.y) * half);
            mesh.normals.push_back(face.normal);
            // Maps -1..1 to 0..1, so corner (-1, 1) gets uv (0, 1).
            mesh.uvs.push_back((corner + Vector2(1.0f)) * 0.5f);
        }
        for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + corner);
    }
    mesh.submeshes.push_back({0, static_cast<std::uint32_t>(mesh.indices.size()), 0});
    return mesh;
}

void Mesh::Append(const Mesh& part, const glm::mat4& placement, std::uint32_t firstMaterial) {
    // Both offsets are taken before anything is added; later they would count the part's own data.
    const auto firstVertex = static_cast<std::uint32_t>(positions.size());
    const auto firstOwnIndex = static_cast<std::uint32_t>(indices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale. It
    // needs a placement that can be inverted, so no axis may be scaled to zero.
    const glm::mat3 normalPlacement = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (const Vector3& position : part.positions) positions.emplace_back(placement * glm::vec4(position, 1.0f));
    for (const Vector3& normal : part.normals) normals.push_back(glm::normalize(normalPlacement * normal));
    uvs.insert(uvs.end(), part.uvs.begin(), part.uvs.end());
    // A negative determinant means the placement mirrors, which reverses the winding; swapping the
    // second and third index of each triangle turns it back.
    const bool mirrors = glm::determinant(glm::mat3(placement)) < 0.0f;
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t second = part.indices[i + 1];
        const std::uint32_t third = part.indices[i + 2];
        indices.push_back(firstVertex + part.indices[i]);
        indices.push_back(firstVertex + (mirrors ? third : second));
        indices.push_back(firstVertex + (mirrors ? second : third));
    }
    for (const Submesh& submesh : part.submeshes) {
        // With 36 indices already here and firstMaterial 2, a part's run starting at 0 with slot 0
        // becomes one starting at 36 with slot 2.
        submeshes.push_back({firstOwnIndex + submesh.firstIndex, submesh.indexCount, firstMaterial + submesh.materialIndex});
    }
}

std::optional<std::string> Mesh::Problem() const {
    if (normals.size() != positions.size() || uvs.size() != positions.size()) {
        return "mesh has " + std::to_string(positions.size()) + " positions, " + std::to_string(normals.size()) +
               " normals and " + std::to_string(uvs.size()) + " uvs; give every vertex one of each";
    }
    if (indices.size() % 3 != 0) {
        return "mesh has " + std::to_string(indices.size()) + " indices, which is not a whole number of triangles";
    }
    // The arrays are known to be equally long by now, so checking against the positions covers
    // normals and uvs too.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= positions.size()) {
            return "mesh index " + std::to_string(i) + " is " + std::to_string(indices[i]) + " but there are only " +
                   std::to_string(positions.size()) + " vertices";
        }
    }
    for (std::size_t i = 0; i < submeshes.size(); ++i) {
        const Submesh& submesh = submeshes[i];
        // The end is summed in 64 bits because a 32-bit sum can wrap: 4294967295 + 3 would become
        // 2 and pass as within the list.
        if (submesh.firstIndex % 3 != 0 || submesh.indexCount % 3 != 0 ||
            std::uint64_t{submesh.firstIndex} + submesh.indexCount > indices.size()) {
            return "mesh submesh " + std::to_string(i) + " covers indices " + std::to_string(submesh.firstIndex) +
                   " to " + std::to_string(std::uint64_t{submesh.firstIndex} + submesh.indexCount) + " of " +
                   std::to_string(indices.size()) + "; give it whole triangles within the index list";
        }
    }
    return std::nullopt;
}

}  // namespace engine
