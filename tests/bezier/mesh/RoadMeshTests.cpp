/*
 * Checks a road mesh against the path it was built from, without any stored list of vertices.
 * PlacementOf takes a vertex back to the path through its texture coordinate and measures how far
 * across the road it lies, which lets the band test work on a winding road. A second test sums
 * triangle areas to find gaps and overlaps, and the rest build meshes from unusual or unusable
 * settings and read the materials or the exception text. Throughout, roadWidth is the distance
 * from the middle to one edge of the asphalt, not from edge to edge.
 */
#include "bezier/RoadMesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bezier/path/RoadPathTestSupport.h"

namespace bezier {
namespace {

using engine::Vector3;

// The road bends both ways and changes height, so a wrong sign or a height left out shows up in
// the checks. No anchor has handles, so the path works out its own.
RoadPath WindingRoad() {
    RoadPathDescription description;
    for (const Vector3& position : std::vector<Vector3>{{0, 0, 0}, {30, 2, 60}, {-20, 5, 130}, {10, 0, 200}}) {
        description.anchors.push_back(RoadAnchor{position, std::nullopt, std::nullopt});
    }
    return RoadPath(description);
}

// Where a vertex lies across the road: its offset along the normal from the path point at the
// distance its v coordinate names.
struct Placement {
    // Signed: the two sides of the road have opposite signs.
    float offset = 0.0f;
    float offRoad = 0.0f;  // distance from the line through the path point along the normal
};

// The v coordinate counts in units of roadWidth, so with a width of 9 a vertex at v = 2 belongs to
// the path point 18 units along.
Placement PlacementOf(const RoadPath& path, const RoadMesh& mesh, std::uint32_t vertex) {
    const RoadMeshData& data = mesh.Data();
    const RoadSample sample = path.SampleAtDistance(data.uvs[vertex].y * mesh.RoadWidth());
    const Vector3 fromPath = data.positions[vertex] - sample.point;
    // The normal has length 1, so the dot product is the offset itself. What remains after taking
    // that part away should be nearly nothing.
    const float offset = glm::dot(fromPath, sample.normal);
    return {offset, glm::length(fromPath - sample.normal * offset)};
}

class RoadMeshOnAWindingRoad : public ::testing::Test {
protected:
    RoadPath _path = WindingRoad();
    RoadMeshSettings _settings{.roadWidth = 9.0f, .centreLineWidth = 0.2f, .shoulderWidth = 1.5f, .sampleSpacing = 2.0f};
    // Built from the two members above, so it must stay declared after them.
    RoadMesh _mesh{_path, _settings};
};

TEST_F(RoadMeshOnAWindingRoad, EachMaterialLiesInItsBandAcrossTheRoad) {
    const float w = _settings.roadWidth;
    // centreLineWidth goes from edge to edge, unlike roadWidth, and is therefore halved.
    const float line = _settings.centreLineWidth * 0.5f;
    const float verge = w + _settings.shoulderWidth;
    // With these settings the line covers offsets 0 to 0.1, the asphalt 0.1 to 9 and the shoulder
    // 9 to 10.5, on both sides. Each band starts where its neighbour ends.
    const struct {
        RoadMaterial material;
        float innermost;  // smallest |offset| of the band
        float outermost;  // largest |offset|
    } bands[] = {
        {RoadMaterial::Asphalt, line, w},
        {RoadMaterial::CentreLine, 0.0f, line},
        {RoadMaterial::Shoulder, w, verge},
    };
    const RoadMeshData& data = _mesh.Data();
    EXPECT_FLOAT_EQ(_mesh.RoadWidth(), _settings.roadWidth);
    // The exact count rules out a further subset that the loop over the bands would never look at.
    ASSERT_EQ(data.subsets.size(), std::size(bands));

    for (const auto& band : bands) {
        SCOPED_TRACE(static_cast<int>(band.material));
        const auto subset = std::find_if(data.subsets.begin(), data.subsets.end(),
                                         [&](const RoadMeshSubset& s) { return s.material == band.material; });
        ASSERT_NE(subset, data.subsets.end());
        float lowest = std::numeric_limits<float>::max();
        // For a float, lowest() is the most negative value, while min() is the smallest positive
        // one and would spoil the search for a maximum.
        float highest = std::numeric_limits<float>::lowest();
        // Goes through the indices, so it sees the vertices this material draws; a shared vertex
        // is simply checked again.
        for (std::uint32_t i = subset->firstIndex; i < subset->firstIndex + subset->indexCount; ++i) {
            const std::uint32_t vertex = data.indices[i];
            const Placement placement = PlacementOf(_path, _mesh, vertex);
            ASSERT_LT(placement.offRoad, 1e-3f) << "vertex " << vertex << " is not across the path from its point";
            // The u coordinate runs from 0 at one asphalt edge through 0.5 in the middle to 1 at
            // the other. The shoulder goes beyond: 10.5 / 18 + 0.5 is about 1.08.
            EXPECT_NEAR(data.uvs[vertex].x, placement.offset / (2.0f * _settings.roadWidth) + 0.5f, 1e-4f);
            EXPECT_GE(std::abs(placement.offset), band.innermost - 1e-3f);
            EXPECT_LE(std::abs(placement.offset), band.outermost + 1e-3f);
            lowest = std::min(lowest, placement.offset);
            highest = std::max(highest, placement.offset);
        }
        // The range checks above would also pass for a band that lies on one side or falls short
        // of its edge; reaching both outer edges rules that out.
        EXPECT_NEAR(lowest, -band.outermost, 1e-3f);
        EXPECT_NEAR(highest, band.outermost, 1e-3f);
    }
}

TEST_F(RoadMeshOnAWindingRoad, TrianglesFaceUpAndCoverTheRoadOnce) {
    const RoadMeshData& data = _mesh.Data();
    ASSERT_EQ(data.normals.size(), data.positions.size());
    ASSERT_EQ(data.uvs.size(), data.positions.size());
    ASSERT_EQ(data.indices.size() % 3, 0u);

    // A band symmetric about a curve has the area of width x length, whichever way it bends.
    float area = 0.0f;
    for (std::size_t i = 0; i < data.indices.size(); i += 3) {
        const std::uint32_t a = data.indices[i], b = data.indices[i + 1], c = data.indices[i + 2];
        // Must come before the positions are read with these indices.
        ASSERT_LT(std::max({a, b, c}), data.positions.size());
        const Vector3 facing = glm::cross(data.positions[b] - data.positions[a], data.positions[c] - data.positions[a]);
        // The order of the corners decides which way the cross product points, so a reversed
        // triangle gives a negative result.
        ASSERT_GT(glm::dot(facing, data.normals[a]), 0.0f) << "triangle " << i / 3 << " faces down";
        // The cross product is as long as the parallelogram is large; the triangle is half of it.
        area += 0.5f * glm::length(facing);
    }
    // A unit normal with y above 0.9 leans less than about 26 degrees from straight up.
    for (const Vector3& normal : data.normals) ASSERT_GT(normal.y, 0.9f);
    const float width = 2.0f * (_settings.roadWidth + _settings.shoulderWidth);
    // The full width is 2 x (9 + 1.5) = 21. Asphalt running on under the 0.2 wide centre line
    // would add about 1 percent, ten times the tolerance.
    EXPECT_NEAR(area, width * _path.Length(), 1e-3f * width * _path.Length());
}

TEST(RoadMesh, LeavesOutBandsOfNoWidth) {
    const RoadPath path = WindingRoad();
    const struct {
        const char* name;
        RoadMeshSettings settings;
        std::set<RoadMaterial> materials;
    } cases[] = {
        {"plain asphalt", {.roadWidth = 8, .centreLineWidth = 0, .shoulderWidth = 0, .sampleSpacing = 3},
         {RoadMaterial::Asphalt}},
        {"no shoulders", {.roadWidth = 8, .centreLineWidth = 0.1f, .shoulderWidth = 0, .sampleSpacing = 3},
         {RoadMaterial::Asphalt, RoadMaterial::CentreLine}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RoadMesh mesh(path, c.settings);
        std::set<RoadMaterial> materials;
        // A set ignores order and repeats, so this checks which materials occur, not how many
        // subsets they take.
        for (const RoadMeshSubset& subset : mesh.Data().subsets) materials.insert(subset.material);
        EXPECT_EQ(materials, c.materials);
    }
}

TEST(RoadMesh, RejectsSettingsThatMakeNoRoad) {
    const RoadPath path = WindingRoad();
    // Comparisons with a NaN are false, so a check that merely asks whether the spacing is too
    // small would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Fields not named in a case keep the defaults of RoadMeshSettings, so the named ones are what
    // gets refused.
    const struct {
        const char* name;
        RoadMeshSettings settings;
        const char* message;
    } cases[] = {
        {"no width", {.roadWidth = 0}, "roadWidth is 0;"},
        {"negative shoulder", {.shoulderWidth = -1}, "shoulderWidth is -1;"},
        {"spacing not a number", {.sampleSpacing = nan}, "sampleSpacing is nan;"},
        {"spacing too fine for a mesh", {.sampleSpacing = 1e-6f}, "sampleSpacing is 1e-06; it must be at least 0.1"},
        {"line as wide as the road", {.roadWidth = 4, .centreLineWidth = 4}, "covers the whole roadWidth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const RoadMesh mesh(path, c.settings);
            // Reached when the constructor accepts the settings. An exception of another type is
            // not caught here and fails the test as well.
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
        }
    }
}

TEST(RoadMesh, RefusesABendTighterThanItsHalfWidthNamingTheAnchors) {
    const RoadPath bend(testing::QuarterCircle(12.0f, 2, testing::Turn::Right));
    // Half-width 8 + 2 = 10 is less than the radius of 12, so the inner edge still has a radius of
    // about 2. With a shoulder of 5 it is 13, and the inner edge would pass the centre of the bend
    // and fold over.
    EXPECT_NO_THROW(RoadMesh(bend, {.roadWidth = 8.0f, .shoulderWidth = 2.0f}));
    try {
        const RoadMesh mesh(bend, {.roadWidth = 8.0f, .shoulderWidth = 5.0f});
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        // Stops after the point because the curve only approximates a circle, which leaves the
        // decimals open.
        EXPECT_THAT(error.what(), ::testing::HasSubstr("bends with a radius of 12."));
        // Both stretches bend alike, so either pair of neighbouring anchors may be named.
        EXPECT_THAT(error.what(), ::testing::ContainsRegex("between anchors [01] and [12]"));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("tighter than its half-width of 13"));
    }
}

}  // namespace
}  // namespace bezier
