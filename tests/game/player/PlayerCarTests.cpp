// Which trigger contacts the player car reports, with which traffic car and kind.

#include <string>
#include <vector>

#include "PlayerWorld.h"

namespace {

using Contact = std::tuple<TrafficCar*, Kind>;
using Contacts = std::vector<Contact>;

/// A player car of its own, followed by no player component, so only the routing shows.
class PlayerCarRouting : public PlayerWorld, public ::testing::WithParamInterface<float> {
protected:
    // Created while the fixture is being constructed, before SetUp runs, so it can rely on the
    // base class's scene but not on anything Build makes.
    PlayerCar& lone = AddPlayerCar();
};

TEST_P(PlayerCarRouting, ReportsEveryVolumeOfTrafficAheadButOnlyTheBodyOfOtherCarsOnTheWayIn) {
    const float speed = GetParam();
    // A stopped car, at speed 0, is treated like an oncoming one.
    const bool movesForward = speed > 0.0f;
    const TrafficRig traffic = AddTrafficCar(speed);
    Recorder enters(lone.OnTrafficCarTriggerEnter);
    Recorder exits(lone.OnTrafficCarTriggerExit);

    // Counts the volumes that stay on the car's list. For oncoming and stopped cars the Collision
    // contact is entered but its exit is not reported, so the count goes to 1 there and the Clear
    // volume after it is checked against 1.
    std::size_t listedWithoutExit = 0;
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        enters.calls.clear();
        exits.calls.clear();
        engine::Collider& volume = traffic.Volume(kind);
        const bool enterReported = movesForward || kind == Kind::Collision;
        const Contacts reported{{traffic.car, kind}};

        // Called directly on the car, without the physics, so one entry and one exit are exactly
        // what each kind gets.
        lone.OnTriggerEnter(volume);
        EXPECT_EQ(enters.calls, enterReported ? reported : Contacts());
        EXPECT_EQ(lone.Colliders().size(), listedWithoutExit + (enterReported ? 1u : 0u));

        lone.OnTriggerExit(volume);
        EXPECT_EQ(exits.calls, movesForward ? reported : Contacts());
        if (enterReported && !movesForward) ++listedWithoutExit;
        EXPECT_EQ(lone.Colliders().size(), listedWithoutExit) << "only a reported exit takes the volume off the list";
    }
}

// Zero is included because it sits on the boundary of the "moves forward" test.
INSTANTIATE_TEST_SUITE_P(PlayerTraffic, PlayerCarRouting, ::testing::Values(5.0f, -5.0f, 0.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             if (info.param > 0.0f) return std::string("SameDirection");
                             return std::string(info.param < 0.0f ? "Oncoming" : "Stopped");
                         });

using PlayerCarContacts = PlayerWorld;

TEST_F(PlayerCarContacts, IgnoresVolumesWithoutAKindAndBodiesWithoutATrafficCar) {
    PlayerCar& lone = AddPlayerCar();
    Recorder enters(lone.OnTrafficCarTriggerEnter);
    Recorder exits(lone.OnTrafficCarTriggerExit);

    const TrafficRig traffic = AddTrafficCar(5.0f);
    // A child of a real traffic car, but without the component that gives a volume its kind.
    engine::GameObject& untagged = Scene().CreateObject("Detector", &traffic.car->GetTransform());
    engine::BoxCollider& untaggedBox = untagged.AddComponent<engine::BoxCollider>();

    engine::GameObject& stray = Scene().CreateObject("StrayBody");
    // The opposite case: the volume has a kind, even the one reported for every car, but no
    // traffic car above it. Each body thus lacks just one of the two things a report needs.
    SharedAuthoring<TrafficCarCollider>::Kind(stray.AddComponent<TrafficCarCollider>(), Kind::Collision);
    engine::BoxCollider& strayBox = stray.AddComponent<engine::BoxCollider>();

    for (engine::Collider* collider : {static_cast<engine::Collider*>(&untaggedBox), static_cast<engine::Collider*>(&strayBox)}) {
        lone.OnTriggerEnter(*collider);
        lone.OnTriggerExit(*collider);
    }
    EXPECT_TRUE(enters.calls.empty());
    EXPECT_TRUE(exits.calls.empty());
    // An ignored contact must not enter the list either, not just stay unreported.
    EXPECT_TRUE(lone.Colliders().empty());
}

}  // namespace
