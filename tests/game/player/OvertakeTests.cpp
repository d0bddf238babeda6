// Overtakes: entering the Clear volume of traffic ahead reports and removes the car, and the
// combo counts overtakes since the last crash.

#include <vector>

#include "PlayerWorld.h"

namespace {

using Overtakes = PlayerWorld;
using Combos = std::vector<std::tuple<int>>;

TEST_F(Overtakes, TheComboCountsOvertakesAndEveryCrashResetsIt) {
    Recorder combos(combo->OnCurrentComboChanged);
    // Each call builds a fresh car, because an overtaken one is removed and cannot be overtaken
    // again.
    auto overtake = [this] { Enter(AddTrafficCar(5.0f), Kind::Clear); };
    auto crash = [this] { Enter(AddTrafficCar(-5.0f), Kind::Collision); };

    crash();
    overtake();
    overtake();
    overtake();
    crash();
    overtake();

    EXPECT_EQ(combos.calls, (Combos{{0}, {1}, {2}, {3}, {0}, {1}})) << "a crash at 0 is reported too";
}

TEST_F(Overtakes, TheOvertakenCarIsReportedAliveAndGoneTheNextFrame) {
    const TrafficRig ahead = AddTrafficCar(7.0f);
    // The reference turns false once the car is destroyed, which the raw pointer in the rig cannot
    // show.
    const engine::Ref<TrafficCar> aheadRef = ahead.car;
    StartDriving();
    Enter(ahead, Kind::Forward);
    Step();

    Recorder cleared(clearing->OnCleared);
    Enter(ahead, Kind::Clear);
    ASSERT_EQ(cleared.calls, (std::vector<std::tuple<TrafficCar*>>{{ahead.car}}));
    EXPECT_TRUE(aheadRef) << "still there for every listener of this contact";

    // The removal takes effect during this frame, after the movement has already read the car's
    // speed once more.
    Step();
    EXPECT_FALSE(aheadRef);
    EXPECT_EQ(movement->Speed(), 7.0f) << "the frame of the overtake still follows it";
    Step();
    EXPECT_GT(movement->Speed(), 7.0f) << "a removed car is followed no more";
}

TEST_F(Overtakes, OtherVolumesAndOncomingCarsCountNoOvertake) {
    Recorder cleared(clearing->OnCleared);
    // References rather than pointers, so that a destroyed car can be told from a living one after
    // the step.
    std::vector<engine::Ref<TrafficCar>> untouched;
    for (Kind kind : {Kind::Forward, Kind::Middle, Kind::Backward, Kind::Brake, Kind::Collision}) {
        const TrafficRig traffic = AddTrafficCar(5.0f);
        Enter(traffic, kind);
        untouched.emplace_back(traffic.car);
    }
    const TrafficRig oncoming = AddTrafficCar(-5.0f);
    // For oncoming traffic the player car passes on only the Collision volume, so this contact
    // ends there.
    Enter(oncoming, Kind::Clear);
    untouched.emplace_back(oncoming.car);

    // An overtaken car disappears with the next frame, so a wrongly removed one would only be
    // noticed after a step.
    Step();
    EXPECT_TRUE(cleared.calls.empty());
    for (const engine::Ref<TrafficCar>& traffic : untouched) EXPECT_TRUE(traffic);
}

TEST_F(Overtakes, ANewAttemptStartsTheComboAtZeroSilently) {
    Enter(AddTrafficCar(5.0f), Kind::Clear);
    Enter(AddTrafficCar(5.0f), Kind::Clear);

    // Attached with the combo at 2 and before Deinitialize, so a report from either half of the
    // restart would be recorded. The next overtake then gives 1, not 3.
    Recorder combos(combo->OnCurrentComboChanged);
    controller->Deinitialize();
    car = &AddPlayerCar();
    controller->Initialize(*car, *level);
    EXPECT_TRUE(combos.calls.empty());

    Enter(AddTrafficCar(5.0f), Kind::Clear);
    EXPECT_EQ(combos.calls, (Combos{{1}}));
}

}  // namespace
