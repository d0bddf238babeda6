/*
 * Checks that box meshes are well formed, that joining one mesh to another keeps faces and
 * material slots right, and that damaged data is reported. The geometry tests walk the index list
 * three at a time and compare the direction a triangle is wound in with its stored normal. The
 * last test covers how a renderer picks a material when its list is too short for the slot asked
 * for.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/media/Mesh.h"
#include "engine/media/MeshRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

TEST(MeshTest, BoxHasItsSizeAndOutwardWoundFlatFaces) {
    const Vector3 size{2.0f, 1.0f, 4.0f};
    const Mesh box = Mesh::Box(size);
    ASSERT_EQ(box.Problem(), std::nullopt);
    ASSERT_EQ(box.submeshes.size(), 1u);
    EXPECT_EQ(box.submeshes[0].indexCount, box.indices.size());

    for (const Vector3& position : box.positions) {
        // The box is centred on the origin, so taking absolute values folds its corners onto one
        // point, here (1, 0.5, 2).
        EXPECT_EQ(glm::abs(position), size * 0.5f);
    }
    for (std::size_t i = 0; i < box.indices.size(); i += 3) {
        SCOPED_TRACE(testing::Message() << "triangle " << i / 3);
        const Vector3& a = box.positions[box.indices[i]];
        const Vector3& b = box.positions[box.indices[i + 1]];
        const Vector3& c = box.positions[box.indices[i + 2]];
        const Vector3 normal = box.normals[box.indices[i]];
        // Both vectors have unit length, so their dot product is near 1 when they agree; swapping
        // two corners of the triangle would turn it to -1.
        const Vector3 facing = glm::normalize(glm::cross(b - a, c - a));
        EXPECT_GT(glm::dot(facing, normal), 0.999f) << "winding agrees with the normal";
        EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f), 0.0f) << "the normal points out of the box";
    }
}

TEST(MeshTest, AppendedPartsKeepTheirPlaceTheirFacesAndTheirOwnMaterialSlots) {
    struct Case {
        const char* placement;
        glm::mat4 matrix;
    };
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), Vector3{1.0f, 0.5f, -2.0f});
    // Stretching changes the length of a normal, so it has to be normalised again. Mirroring turns
    // the winding round, so the corner order has to be swapped for the faces to keep looking
    // outwards.
    const Case cases[] = {
        {"moved and turned", glm::rotate(moved, glm::radians(30.0f), Vector3{0.0f, 1.0f, 0.0f})},
        {"stretched", glm::scale(moved, Vector3{2.0f, 1.0f, 0.5f})},
        {"mirrored", glm::scale(moved, Vector3{-1.0f, 1.0f, 1.0f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        Mesh mesh = Mesh::Box(Vectors::One);
        const Mesh part = Mesh::Box(Vectors::One);
        mesh.Append(part, c.matrix, 1);
        ASSERT_EQ(mesh.Problem(), std::nullopt);
        ASSERT_EQ(mesh.submeshes.size(), 2u);
        const Submesh& added = mesh.submeshes[1];
        // The part is the same box as the base, so its index count is also the offset at which the
        // added triangles begin.
        EXPECT_EQ(added.firstIndex, part.indices.size());
        EXPECT_EQ(added.materialIndex, 1u);

        // The fourth column of the matrix is where the part's own origin lands, (1, 0.5, -2) in
        // these cases. Outwards has to be measured from there, not from the origin of the joined
        // mesh.
        const Vector3 centre{c.matrix[3]};
        for (std::uint32_t i = added.firstIndex; i < added.firstIndex + added.indexCount; i += 3) {
            SCOPED_TRACE(testing::Message() << "index " << i);
            const Vector3& a = mesh.positions[mesh.indices[i]];
            const Vector3& b = mesh.positions[mesh.indices[i + 1]];
            const Vector3& d = mesh.positions[mesh.indices[i + 2]];
            const Vector3 normal = mesh.normals[mesh.indices[i]];
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
            EXPECT_GT(glm::dot(glm::normalize(glm::cross(b - a, d - a)), normal), 0.999f) << "winding agrees";
            EXPECT_GT(glm::dot(normal, (a + b + d) / 3.0f - centre), 0.0f) << "the face looks out of the part";
        }
    }
}

TEST(MeshTest, ProblemCatchesDataThatWouldBeReadOutOfBounds) {
    struct Case {
        const char* fault;
        std::function<void(Mesh&)> spoil;
        const char* expected;
    };
    // The box has 24 vertices and 36 indices. Index 24 is therefore the first one out of range, a
    // 37th index starts an unfinished triangle, and a submesh of 36 that starts at 3 would run to
    // 39.
    const Case cases[] = {
        {"missing normal", [](Mesh& m) { m.normals.pop_back(); }, "give every vertex one of each"},
        {"partial triangle", [](Mesh& m) { m.indices.push_back(0); }, "not a whole number of triangles"},
        {"index past the vertices", [](Mesh& m) { m.indices[4] = 24; }, "index 4 is 24"},
        {"submesh past the indices", [](Mesh& m) { m.submeshes[0].firstIndex = 3; }, "submesh 0 covers indices 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Mesh mesh = Mesh::Box(Vectors::One);
        c.spoil(mesh);
        // A fault that goes unnoticed gives an empty text, which lacks the expected words and so
        // fails.
        EXPECT_THAT(mesh.Problem().value_or(""), HasSubstr(c.expected));
    }
}

TEST(MeshTest, RendererFallsBackWhenTheMaterialListIsShort) {
    Scene scene;
    MeshRenderer& renderer = scene.CreateObject("Car").AddComponent<MeshRenderer>(
        std::make_shared<const Mesh>(Mesh::Box(Vectors::One)), std::vector<Material>{{"paint"}, {"glass"}});
    EXPECT_EQ(renderer.MaterialFor({0, 36, 1}).name, "glass");
    // Slot 5 of a list of two gets the last entry. An empty list has no last entry, which is why
    // the check after it expects a built-in material.
    EXPECT_EQ(renderer.MaterialFor({0, 36, 5}).name, "glass");
    renderer.SetMaterials({});
    EXPECT_EQ(renderer.MaterialFor({0, 36, 0}).name, "plain white");
}

}  // namespace
