// The autoplay driver's judgement on small roads: out when it sees a way out and back, back
// before oncoming traffic arrives, and never committed to a row it cannot see the end of.

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/Handling.h"
#include "app/autoplay/LaneJudge.h"
#include "support/PlayerCarBuilder.h"

namespace app_tests {
namespace {

using app::autoplay::Caution;
using app::autoplay::Handling;
using app::autoplay::LaneJudge;
using app::autoplay::RoadView;
using app::autoplay::SeenCar;

// The player tests' car: out in 0.5 s, back in 0.25 s, 20 units/s² of pull up to 40.
Handling TestCarHandling(Handling::Steering steering = Handling::Steering::Timed) {
    return Handling(testing_support::SharedAuthoring<PlayerCarMovementSettings>::Make(testing_support::MovementTuning{}),
                    steering);
}

SeenCar Same(float ahead, float speed = 13.0f) { return SeenCar{ahead, speed}; }
SeenCar Oncoming(float ahead, float speed = -20.0f) { return SeenCar{ahead, speed}; }

// Five cars nose to tail just ahead: no room to land between them, and passing them all takes
// longer than an oncoming car that came into sight now would need to arrive.
std::vector<SeenCar> LongRow() { return {Same(11.0f), Same(22.0f), Same(33.0f), Same(44.0f), Same(55.0f)}; }

/// Driving in the safe lane behind the long row.
RoadView LongRowAhead() {
    RoadView view;
    view.driving = true;
    view.speed = 13.0f;
    view.topSpeed = 40.0f;
    view.cars = LongRow();
    return view;
}

struct RoadCase {
    const char* name;
    float speed;
    /// 0 in the safe lane with the finger up; 1 out with the finger down.
    float laneFactor;
    std::vector<SeenCar> cars;
    bool wantsOut;
    friend void PrintTo(const RoadCase& road, std::ostream* out) { *out << road.name; }
};

class LaneJudgeTest : public testing::TestWithParam<RoadCase> {};

TEST_P(LaneJudgeTest, Decides) {
    const RoadCase& road = GetParam();
    RoadView view;
    view.driving = true;
    view.speed = road.speed;
    view.topSpeed = 40.0f;
    view.laneFactor = road.laneFactor;
    view.cars = road.cars;
    LaneJudge judge(TestCarHandling());
    EXPECT_EQ(judge.WantsOncomingLane(view, road.laneFactor > 0.0f, Caution{}), road.wantsOut);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LaneJudgeTest,
    testing::Values(
        RoadCase{"OpenRoadPullsOut", 16.0f, 0.0f, {}, true},
        RoadCase{"BehindACarWithTheOncomingLaneClearPullsOut", 13.0f, 0.0f, {Same(11.0f)}, true},
        // Half a unit between the bumpers, as a player following a car ends up.
        RoadCase{"CloseBehindACarPullsOutAllTheSame", 13.0f, 0.0f, {Same(5.0f)}, true},
        RoadCase{"OncomingCarNearStaysIn", 13.0f, 0.0f, {Same(11.0f), Oncoming(45.0f)}, false},
        RoadCase{"OncomingCarGoneByPullsOut", 13.0f, 0.0f, {Same(11.0f), Oncoming(-8.0f)}, true},
        RoadCase{"OutWithTheOncomingCarFarHoldsOn", 30.0f, 1.0f, {Oncoming(120.0f)}, true},
        RoadCase{"OutWithTheOncomingCarAboutToArriveLetsGo", 30.0f, 1.0f, {Oncoming(24.0f)}, false},
        RoadCase{"OutBesideACarHoldsOnToPassIt", 30.0f, 1.0f, {Same(-1.0f), Oncoming(110.0f)}, true},
        RoadCase{"OutBesideACarWithNoWayBackLetsGoBeforeTheHeadOn", 30.0f, 1.0f, {Same(-1.0f), Oncoming(14.0f)}, false},
        RoadCase{"LongRowItCannotSeeAWayPastStaysIn", 13.0f, 0.0f, LongRow(), false}),
    [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

TEST(LaneJudge, TrustsWhatItSeesWhenItForgetsUnseenCars) {
    // The long row: only the car that might come out of the haze kept the judge in.
    const RoadView view = LongRowAhead();
    Caution careless;
    careless.sightDistance = std::numeric_limits<float>::infinity();
    LaneJudge judge(TestCarHandling());
    EXPECT_TRUE(judge.WantsOncomingLane(view, false, careless));
}

TEST(LaneJudge, PassesTheLongRowWhileNoCarCanComeOutOfTheHaze) {
    const RoadView view = LongRowAhead();
    Caution caution;
    LaneJudge judge(TestCarHandling());
    ASSERT_FALSE(judge.WantsOncomingLane(view, false, caution)) << "a car may come out of the haze now";
    caution.unseenAfterSeconds = 1.0f;
    EXPECT_TRUE(judge.WantsOncomingLane(view, false, caution));
}

TEST(LaneJudge, StaysInOutsideTheDrive) {
    RoadView view;
    view.driving = false;
    LaneJudge judge(TestCarHandling());
    EXPECT_FALSE(judge.WantsOncomingLane(view, false, Caution{}));
    EXPECT_FALSE(judge.WantsOncomingLane(view, true, Caution{}));
}

TEST(Handling, TimedSlidesCountFromWhereTheCarIsAndGlidesSettleSlower) {
    const Handling timed = TestCarHandling();
    EXPECT_FLOAT_EQ(timed.SecondsAcross(0.0f, 1.0f, 10.0f, 40.0f), 0.5f);
    EXPECT_FLOAT_EQ(timed.SecondsAcross(0.4f, 1.0f, 10.0f, 40.0f), 0.3f);
    // Back counts a whole lane at most, however long the finger was held beyond it.
    EXPECT_FLOAT_EQ(timed.SecondsAcross(1.7f, 0.0f, 10.0f, 40.0f), 0.25f);

    const Handling glide = TestCarHandling(Handling::Steering::Glide);
    const float outAndAlmostThere = glide.SecondsAcross(0.0f, 0.9f, 10.0f, 40.0f);
    EXPECT_GT(outAndAlmostThere, 0.4f);
    EXPECT_LT(outAndAlmostThere, 1.0f);
    EXPECT_FLOAT_EQ(glide.SecondsAcross(1.0f, 0.1f, 10.0f, 40.0f), outAndAlmostThere);
}

}  // namespace
}  // namespace app_tests
