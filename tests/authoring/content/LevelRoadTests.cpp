/*
 * Tests that a road's path and surface are built on demand, shared while somebody holds them and
 * built again with equal results afterwards. A path source supplies the curve, and LevelRoad turns
 * it into a surface that carries the render mesh, the ground and the width. Two of the tests
 * compare that surface with a RoadMesh made directly from the same path and default settings. The
 * last one checks that a bend too tight for the road is refused in the constructor.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include <stdexcept>

#include "authoring/assets/LevelRoad.h"
#include "bezier/path/RoadPathTestSupport.h"

namespace {

using authoring::LevelRoad;
using authoring::RoadPathSource;
using authoring::RoadSurface;

// A quarter circle is radius times pi / 2 long, so a radius of 60 gives about 94 units and 600
// about 942.
std::shared_ptr<const RoadPathSource> Bend(float radius) {
    return std::make_shared<const RoadPathSource>(
        bezier::testing::QuarterCircle(radius, 2, bezier::testing::Turn::Left));
}

TEST(RoadPathSource, SharesThePathWhileItIsHeldAndBuildsTheSameOneAgainAfterwards) {
    const RoadPathSource source(bezier::testing::QuarterCircle(60.0f, 2, bezier::testing::Turn::Left));
    std::shared_ptr<const bezier::RoadPath> first = source.Path();
    // Comparing shared pointers compares addresses, so this demands the same object, not just an
    // equal path.
    EXPECT_EQ(source.Path(), first);
    const float length = first->Length();
    const engine::Vector3 middle = first->GetPointAtDistance(0.5f * length);

    // The weak pointer watches without owning. After first lets go it can only be expired if the
    // source kept no owning pointer of its own.
    const std::weak_ptr<const bezier::RoadPath> released = first;
    first.reset();
    EXPECT_TRUE(released.expired());
    const std::shared_ptr<const bezier::RoadPath> again = source.Path();
    EXPECT_EQ(again->Length(), length);
    EXPECT_EQ(again->GetPointAtDistance(0.5f * length), middle);
}

TEST(LevelRoad, SharesTheSurfaceWhileALevelHoldsItAndBuildsTheSameOneAfterwards) {
    LevelRoad road(Bend(60.0f), {});
    std::shared_ptr<const RoadSurface> first = road.Surface();
    EXPECT_EQ(road.Surface(), first);

    // Needs the same settings as the road above, here the defaults, or the triangles could not be
    // expected to match.
    const bezier::RoadMesh direct(*road.Path(), {});
    ASSERT_TRUE(first->renderMesh);
    EXPECT_EQ(first->renderMesh->positions, direct.Data().positions);
    EXPECT_EQ(first->renderMesh->indices, direct.Data().indices);
    EXPECT_EQ(first->mesh.RoadWidth(), direct.RoadWidth());
    EXPECT_TRUE(first->mesh.Data().positions.empty()) << "the renderer's mesh holds the only copy of the triangles";

    const std::weak_ptr<const RoadSurface> released = first;
    // Copied before the release, because the surface it comes from is gone when the rebuilt one is
    // compared.
    const engine::Vector3 groundCenter = first->groundCenter;
    first.reset();
    EXPECT_TRUE(released.expired());
    const std::shared_ptr<const RoadSurface> again = road.Surface();
    EXPECT_EQ(again->renderMesh->positions, direct.Data().positions);
    EXPECT_EQ(again->groundCenter, groundCenter);
}

TEST(LevelRoad, DrawsTheRoadInPiecesAlongItThatTogetherHoldEveryTriangleOnce) {
    LevelRoad road(Bend(600.0f), {});
    const std::shared_ptr<const RoadSurface> surface = road.Surface();
    const bezier::RoadMesh direct(*road.Path(), {});
    const bezier::RoadMeshData& whole = direct.Data();
    ASSERT_TRUE(surface->renderMesh);
    const engine::Mesh& pieces = *surface->renderMesh;
    // With equal vertex lists an index names the same corner in both meshes. The triangle
    // comparison below depends on that, so the test stops here if they differ.
    ASSERT_EQ(pieces.positions, whole.positions);
    EXPECT_FALSE(pieces.Problem());

    using Triangle = std::array<std::uint32_t, 3>;
    // Here first and count are in indices, not triangles: first 6 and count 6 give the triangles
    // at indices 6 to 8 and 9 to 11.
    const auto trianglesIn = [](const std::vector<std::uint32_t>& indices, std::uint32_t first, std::uint32_t count) {
        std::vector<Triangle> triangles;
        for (std::uint32_t i = first; i < first + count; i += 3) {
            triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
        }
        return triangles;
    };
    const float length = road.Path()->Length();
    for (const bezier::RoadMeshSubset& subset : whole.subsets) {
        std::vector<Triangle> drawn;
        std::size_t pieceCount = 0;
        for (const engine::Submesh& piece : pieces.submeshes) {
            // Pieces of all materials share one list, so each subset picks out its own by material
            // number.
            if (piece.materialIndex != static_cast<std::uint32_t>(subset.material)) continue;
            ++pieceCount;
            const std::vector<Triangle> triangles = trianglesIn(pieces.indices, piece.firstIndex, piece.indexCount);
            // A piece is a short stretch of road: its corners lie within a quarter of the bend.
            float nearest = length, farthest = 0.0f;
            // The range starts inside out, from length down to 0, so the first corner sets both
            // ends.
            for (const Triangle& triangle : triangles) {
                for (std::uint32_t corner : triangle) {
                    // The y texture coordinate counts road widths along the road, so y = 10 on a
                    // road 8 wide means 80 units.
                    const float along = whole.uvs[corner].y * direct.RoadWidth();
                    nearest = std::min(nearest, along);
                    farthest = std::max(farthest, along);
                }
            }
            // For this bend of about 942 units, a piece may span up to about 235.
            EXPECT_LT(farthest - nearest, 0.25f * length);
            drawn.insert(drawn.end(), triangles.begin(), triangles.end());
        }
        EXPECT_GE(pieceCount, 4u) << "the bend is about 940 units long";
        std::vector<Triangle> expected = trianglesIn(whole.indices, subset.firstIndex, subset.indexCount);
        // Sorting removes the order in which the pieces were cut. A triangle lost or drawn twice
        // still changes the list, and so does a changed corner order within one.
        std::sort(expected.begin(), expected.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, expected);
    }
}

TEST(LevelRoad, BuildsNoTrianglesWhenNothingDrawsItButTheSameGroundAndWidth) {
    LevelRoad drawn(Bend(60.0f), {}, authoring::ContentDrawing::Drawn);
    LevelRoad undrawn(Bend(60.0f), {}, authoring::ContentDrawing::Undrawn);
    const std::shared_ptr<const RoadSurface> seen = drawn.Surface();
    const std::shared_ptr<const RoadSurface> unseen = undrawn.Surface();
    EXPECT_FALSE(unseen->renderMesh);
    EXPECT_TRUE(unseen->mesh.Data().positions.empty());
    // Width and ground must not depend on drawing, so a run without graphics gets the same road as
    // one that shows it.
    EXPECT_EQ(unseen->mesh.RoadWidth(), seen->mesh.RoadWidth());
    EXPECT_EQ(unseen->groundCenter, seen->groundCenter);
    EXPECT_EQ(unseen->groundSize, seen->groundSize);
}

TEST(LevelRoad, RefusesABendTooTightForItsWidthBeforeAnyLevelIsBuilt) {
    // The limit is roadWidth plus shoulderWidth on each side of the centre: 8 + 2 = 10 fits inside
    // a radius of 12, while 8 + 5 = 13 does not.
    EXPECT_NO_THROW(LevelRoad(Bend(12.0f), {.roadWidth = 8.0f, .shoulderWidth = 2.0f}));
    EXPECT_THAT([] { LevelRoad(Bend(12.0f), {.roadWidth = 8.0f, .shoulderWidth = 5.0f}); },
                ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("bends with a radius of 12.")));
}

}  // namespace
