// What the autoplay driver learns by watching the oncoming traffic: where cars come into sight,
// and how soon after one another.

#include <gtest/gtest.h>

#include "app/autoplay/OncomingRhythm.h"

namespace app_tests {
namespace {

using app::autoplay::OncomingRhythm;
using app::autoplay::RoadView;
using app::autoplay::SeenCar;

constexpr float kFrame = 0.1f;

class Road {
public:
    explicit Road(OncomingRhythm& rhythm) : _rhythm(rhythm) { _view.driving = true; }

    void Appear(float ahead) { _view.cars.push_back(SeenCar{ahead, -20.0f}); }
    /// Frames of `seconds`, the oncoming cars closing at 50 units per second; a car that
    /// appeared is seen in the first of them, so the time since it counts from there.
    void Drive(float seconds) {
        for (float driven = 0.0f; driven < seconds - 1e-4f; driven += kFrame) {
            _rhythm.Observe(_view, kFrame);
            for (SeenCar& car : _view.cars) car.ahead -= 50.0f * kFrame;
        }
    }

private:
    OncomingRhythm& _rhythm;
    RoadView _view;
};

TEST(OncomingRhythm, ExpectsTheNextCarNoSoonerThanMostOfTheShortestGapSeen) {
    OncomingRhythm rhythm(170.0f, 22.0f);
    Road road(rhythm);
    road.Drive(1.0f);
    EXPECT_EQ(rhythm.SecondsUntilNextCar(), 0.0f) << "nothing seen yet: a car may come at any moment";
    road.Appear(182.0f);
    road.Drive(3.0f);
    EXPECT_EQ(rhythm.SecondsUntilNextCar(), 0.0f) << "one car tells nothing of the next";
    EXPECT_FLOAT_EQ(rhythm.SightDistance(), 182.0f);

    road.Appear(182.0f);
    road.Drive(1.0f);
    EXPECT_NEAR(rhythm.SecondsUntilNextCar(), OncomingRhythm::kTrustedShare * 3.0f - (1.0f - kFrame), 1e-3f);
    road.Appear(182.0f);
    road.Drive(0.5f);
    EXPECT_NEAR(rhythm.SecondsUntilNextCar(), OncomingRhythm::kTrustedShare * 1.0f - (0.5f - kFrame), 1e-3f)
        << "a quicker succession teaches a shorter gap";

    rhythm.BeginAttempt();
    EXPECT_EQ(rhythm.SecondsUntilNextCar(), 0.0f) << "a new attempt's traffic has not shown itself yet";
}

TEST(OncomingRhythm, LearnsOnlyWhileDriving) {
    OncomingRhythm rhythm(170.0f, 22.0f);
    RoadView parked;
    parked.cars.push_back(SeenCar{150.0f, -30.0f});
    rhythm.Observe(parked, kFrame);
    EXPECT_FLOAT_EQ(rhythm.SightDistance(), 170.0f);
    EXPECT_FLOAT_EQ(rhythm.FastestSpeed(), 22.0f);
    parked.driving = true;
    rhythm.Observe(parked, kFrame);
    EXPECT_FLOAT_EQ(rhythm.SightDistance(), 150.0f);
    EXPECT_FLOAT_EQ(rhythm.FastestSpeed(), 30.0f);
}

}  // namespace
}  // namespace app_tests
