// The player controller joins the attempt's car and level to its components, and a controller
// that outlives restarts serves any number of attempts without piling up handlers.

#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "game/player/GameScreen.h"

namespace {

/// A player component that writes what it is told into a shared log.
class ProbeComponent : public engine::Component, public IPlayerComponent {
public:
    // The log is held by reference so that several probes write into one list, whose order then
    // shows the order of the calls. The list has to exist for as long as a probe may be called.
    ProbeComponent(std::string name, std::vector<std::string>& log) : _name(std::move(name)), _log(log) {}

    void Initialize(PlayerCar& playerCar, Level& level) override {
        _log.push_back(_name + " init " + playerCar.Name() + " " + level.Name());
    }
    void Deinitialize() override { _log.push_back(_name + " deinit"); }

private:
    std::string _name;
    std::vector<std::string>& _log;
};

// Attached between the two probes below to show that the controller passes over components without
// the player interface.
class NotAPlayerComponent : public engine::Component {};

using PlayerControllerAttempts = PlayerWorld;

TEST_F(PlayerControllerAttempts, InitializeParentsTheCarUnderTheRootAndInitialisesTheComponentsInAttachmentOrder) {
    std::vector<std::string> log;
    engine::GameObject& object = Scene().CreateObject("OtherController");
    // Controller and root are moved off the origin, so a car at local zero ends up at (0, 1, 98)
    // and cannot be mistaken for one left at the world origin.
    object.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    engine::GameObject& root = Scene().CreateObject("Root", &object.GetTransform());
    root.GetTransform().SetLocalPosition({0.0f, 1.0f, -2.0f});
    // One probe is attached before the controller and one after it, so the order cannot depend on
    // the controller's own place on the object.
    object.AddComponent<ProbeComponent>("first", log);
    auto& other = object.AddComponent<PlayerController>();
    SharedAuthoring<PlayerController>::Apply(other, "tap", &root.GetTransform());
    object.AddComponent<NotAPlayerComponent>();
    object.AddComponent<ProbeComponent>("second", log);

    PlayerCar& otherCar = AddPlayerCar();
    otherCar.GetGameObject().SetName("OtherCar");
    // The car's position is given up on parenting but its 30° turn is kept; both are set to values
    // other than the defaults so that the difference shows.
    otherCar.GetTransform().SetPositionAndRotation({3.0f, 0.0f, 7.0f}, engine::Euler(0.0f, 30.0f, 0.0f));
    Level& otherLevel = AddLevel();
    otherLevel.GetGameObject().SetName("OtherLevel");

    other.Initialize(otherCar, otherLevel);
    EXPECT_EQ(otherCar.GetTransform().Parent(), &root.GetTransform());
    EXPECT_EQ(otherCar.GetTransform().LocalPosition(), engine::Vectors::Zero);
    EXPECT_LT(engine::Angle(otherCar.GetTransform().Rotation(), engine::Euler(0.0f, 30.0f, 0.0f)), 1e-3f)
        << "parented keeping its world rotation";

    other.Deinitialize();
    // Deinitialize runs in the same order as Initialize, not in reverse.
    EXPECT_EQ(log, (std::vector<std::string>{"first init OtherCar OtherLevel", "second init OtherCar OtherLevel",
                                             "first deinit", "second deinit"}));
    EXPECT_EQ(otherCar.GetTransform().Parent(), &root.GetTransform()) << "the car stays until it is destroyed";
}

TEST_F(PlayerControllerAttempts, ASecondAttemptOnTheSameControllerHearsEachEventOnce) {
    // Kept as references because the fixture's car and level pointers are aimed at the second
    // attempt's objects further down.
    PlayerCar& firstCar = *car;
    Level& firstLevel = *level;
    const TrafficRig firstTraffic = AddTrafficCar(5.0f);
    StartDriving();
    Step();
    controller->Deinitialize();

    // The first attempt's car and level, still around, no longer reach the controller.
    Recorder cleared(clearing->OnCleared);
    Recorder combos(combo->OnCurrentComboChanged);
    Recorder crashes(movement->OnCrashed);
    // The old car and level raise their events again after Deinitialize; a handler left on them
    // would show up as a crash, an overtake or a moving controller.
    firstCar.OnTriggerEnter(firstTraffic.Volume(Kind::Collision));
    firstCar.OnTriggerEnter(firstTraffic.Volume(Kind::Clear));
    firstLevel.OnLevelStarted.Raise();
    EXPECT_TRUE(cleared.calls.empty());
    EXPECT_TRUE(crashes.calls.empty());
    EXPECT_FALSE(movement->IsMoving());

    car = &AddPlayerCar();
    // A start distance other than the default 20, so the placement proves that the new level is
    // the one being read.
    level = &AddLevel(50.0f);
    controller->Initialize(*car, *level);
    EXPECT_EQ(movement->Speed(), 0.0f);
    EXPECT_NEAR(car->GetTransform().Position().z, 50.0f, 1e-3f) << "placed at the new level's start";

    Recorder activity(movement->OnAccelerationActivityChanged);
    StartDriving();
    // This event belongs to neither the car nor the level, so replacing those would not shake off
    // a handler left from the first attempt.
    GameScreen::OnActivityChanged.Raise(true);
    const TrafficRig hit = AddTrafficCar(-5.0f);
    const TrafficRig overtaken = AddTrafficCar(5.0f);
    // The crash comes before the overtake, so the combo reports 0 and then 1.
    Enter(hit, Kind::Collision);
    Enter(overtaken, Kind::Clear);

    // A handler added twice would make each of these counts 2.
    EXPECT_EQ(activity.calls.size(), 1u);
    EXPECT_EQ(crashes.calls.size(), 1u);
    EXPECT_EQ(cleared.calls.size(), 1u);
    // The recorder has been listening since the first attempt ended, so these two entries also
    // show that the old car's contacts left the combo alone.
    EXPECT_EQ(combos.calls, (std::vector<std::tuple<int>>{{0}, {1}}));
}

}  // namespace
