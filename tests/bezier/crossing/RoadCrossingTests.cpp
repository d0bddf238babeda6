#include "bezier/RoadCrossing.h"

#include <gtest/gtest.h>

#include <vector>

#include "bezier/path/RoadPathTestSupport.h"

namespace bezier {
namespace {

using engine::Vector3;

constexpr float kLanes = 8.0f;

RoadPath Through(const std::vector<Vector3>& positions) {
    RoadPathDescription description;
    for (const Vector3& position : positions) description.anchors.push_back(testing::Anchor(position));
    return RoadPath(description);
}

// North up x = 0, a loop round to the east, and back west over the first stretch at z = 150,
// `bridge` units up.
RoadPath Loop(float bridge) {
    return Through({{0, 0, 0}, {0, 0, 300}, {80, bridge, 340}, {120, bridge, 250}, {60, bridge, 150},
                    {-60, bridge, 150}, {-120, bridge, 250}, {-120, bridge, 450}});
}

TEST(RoadCrossing, FindsWhereTheLoopPassesOverItsStartAndHowHigh) {
    for (const float bridge : {4.0f, 12.0f}) {
        SCOPED_TRACE(bridge);
        const RoadPath road = Loop(bridge);
        const auto crossing = FindLowestCrossing(road, kLanes);
        ASSERT_TRUE(crossing);
        EXPECT_EQ(crossing->lowerSegment, 0U);
        EXPECT_EQ(crossing->upperSegment, 4U);
        // The smooth path swings a little beyond its anchors, in height as well.
        EXPECT_NEAR(crossing->clearance, bridge, 2.0f);
        const Vector3 upper = road.GetPointAtDistance(crossing->upperDistance);
        const Vector3 lower = road.GetPointAtDistance(crossing->lowerDistance);
        EXPECT_NEAR(crossing->clearance, upper.y - lower.y, 0.2f);
        EXPECT_LT(glm::length(Vector3(upper.x - lower.x, 0, upper.z - lower.z)), 2.0f * kLanes)
            << "the two stretches lie one over the other";
    }
}

TEST(RoadCrossing, NoneWhereTheRoadOnlyBendsOrComesBackBesideItself) {
    // A hairpin whose legs lie a little more than the lanes' width apart, and an S-bend.
    const RoadPath hairpin = Through({{0, 0, 0}, {0, 0, 200}, {10, 0, 215}, {20, 0, 200}, {20, 0, 0}});
    const RoadPath bends = Through({{0, 0, 0}, {30, 2, 60}, {-20, 5, 130}, {10, 0, 200}});
    EXPECT_FALSE(FindLowestCrossing(hairpin, kLanes));
    EXPECT_FALSE(FindLowestCrossing(bends, kLanes));
}

}  // namespace
}  // namespace bezier
