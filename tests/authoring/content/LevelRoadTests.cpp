#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "authoring/assets/LevelRoad.h"
#include "bezier/path/RoadPathTestSupport.h"

namespace {

using authoring::LevelRoad;
using authoring::RoadSurface;

std::shared_ptr<const bezier::RoadPath> Bend(float radius) {
    return std::make_shared<const bezier::RoadPath>(
        bezier::testing::QuarterCircle(radius, 2, bezier::testing::Turn::Left));
}

TEST(LevelRoad, SharesTheSurfaceWhileALevelHoldsItAndBuildsTheSameOneAfterwards) {
    LevelRoad road(Bend(60.0f), {});
    std::shared_ptr<const RoadSurface> first = road.Surface();
    EXPECT_EQ(road.Surface(), first);

    const bezier::RoadMesh direct(*road.Path(), {});
    EXPECT_EQ(first->mesh.Data().positions, direct.Data().positions);
    EXPECT_EQ(first->renderMesh.positions, direct.Data().positions);
    EXPECT_EQ(first->renderMesh.indices, direct.Data().indices);

    const std::weak_ptr<const RoadSurface> released = first;
    const engine::Vector3 groundCenter = first->groundCenter;
    first.reset();
    EXPECT_TRUE(released.expired());
    const std::shared_ptr<const RoadSurface> again = road.Surface();
    EXPECT_EQ(again->mesh.Data().positions, direct.Data().positions);
    EXPECT_EQ(again->groundCenter, groundCenter);
}

TEST(LevelRoad, RefusesABendTooTightForItsWidthBeforeAnyLevelIsBuilt) {
    EXPECT_NO_THROW(LevelRoad(Bend(12.0f), {.roadWidth = 8.0f, .shoulderWidth = 2.0f}));
    EXPECT_THAT([] { LevelRoad(Bend(12.0f), {.roadWidth = 8.0f, .shoulderWidth = 5.0f}); },
                ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("bends with a radius of 12.")));
}

}  // namespace
