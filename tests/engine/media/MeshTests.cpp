#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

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
        EXPECT_EQ(glm::abs(position), size * 0.5f);
    }
    for (std::size_t i = 0; i < box.indices.size(); i += 3) {
        SCOPED_TRACE(testing::Message() << "triangle " << i / 3);
        const Vector3& a = box.positions[box.indices[i]];
        const Vector3& b = box.positions[box.indices[i + 1]];
        const Vector3& c = box.positions[box.indices[i + 2]];
        const Vector3 normal = box.normals[box.indices[i]];
        const Vector3 facing = glm::normalize(glm::cross(b - a, c - a));
        EXPECT_GT(glm::dot(facing, normal), 0.999f) << "winding agrees with the normal";
        EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f), 0.0f) << "the normal points out of the box";
    }
}

TEST(MeshTest, ProblemCatchesDataThatWouldBeReadOutOfBounds) {
    struct Case {
        const char* fault;
        std::function<void(Mesh&)> spoil;
        const char* expected;
    };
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
        EXPECT_THAT(mesh.Problem().value_or(""), HasSubstr(c.expected));
    }
}

TEST(MeshTest, RendererFallsBackWhenTheMaterialListIsShort) {
    Scene scene;
    MeshRenderer& renderer = scene.CreateObject("Car").AddComponent<MeshRenderer>(
        std::make_shared<const Mesh>(Mesh::Box(Vectors::One)), std::vector<Material>{{"paint"}, {"glass"}});
    EXPECT_EQ(renderer.MaterialFor({0, 36, 1}).name, "glass");
    EXPECT_EQ(renderer.MaterialFor({0, 36, 5}).name, "glass");
    renderer.SetMaterials({});
    EXPECT_EQ(renderer.MaterialFor({0, 36, 0}).name, "plain white");
}

}  // namespace
