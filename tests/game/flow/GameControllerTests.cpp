/*
 * Runs a whole game world through launches and restarts and checks which level, controller and car
 * the game controller puts together. Stored preferences and remote settings are put in place
 * before the world is built, where a test needs them. An attempt is not built at once but in a
 * later frame, so the tests raise an event or click the restart button, step the world and only
 * then look. The outcome is read from the scene, the preferences, the traffic generator's counters
 * and the list of reported problems.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "FlowWorld.h"
#include "game/flow/GameEvents.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class GameControllerTest : public ::testing::Test {
protected:
    void TearDown() override { world.TearDown(); }

    /// Raises a restart and runs the frame in which the next attempt is built.
    void Restart() {
        GameEvents::OnLevelRestarted.Raise();
        world.Step();
    }

    FlowWorld world;
};

TEST_F(GameControllerTest, FirstLaunchBuildsTheTutorialAttemptInTheSecondFrameAndReportsTheControlTypeOnce) {
    Recorder<const std::string&> configured(GameEvents::OnControlTypeConfigured);
    world.Construct();
    world.Step();
    // One frame in there is neither a level nor a screen, yet the frame rate is already set. The
    // attempt appears with the second step below.
    EXPECT_EQ(world.gameController->Level(), nullptr);
    EXPECT_EQ(world.ActiveScreen(), nullptr);
    EXPECT_EQ(world.test.Scene().GetTime().TargetFrameRate(), 60);

    world.Step();
    ASSERT_NE(world.gameController->Level(), nullptr);
    // The driving controller and the stored choice differ here: the first attempt runs on
    // "tutorial", while "tap" is what gets stored and reported.
    EXPECT_EQ(world.Controller().ControlType(), "tutorial");
    EXPECT_EQ(world.Car().Id(), "player_car_1");
    EXPECT_EQ(world.CurrentLevel().Id(), "level_0");
    EXPECT_EQ(world.Prefs().GetString(PrefsKeys::CONTROL_TYPE), "tap");
    EXPECT_THAT(configured.calls, ElementsAre(std::make_tuple("tap")));
    EXPECT_EQ(world.trafficGenerator->generated, 1);
    EXPECT_EQ(world.ActiveScreen(), world.mainScreen);
    EXPECT_EQ(world.levelLabel->GetText(), "LEVEL 1");
    // The car's behaviours followed the level before it set its first state.
    EXPECT_THAT(world.States().States(), ElementsAre(LevelState::OutCar));
    EXPECT_THAT(world.problems, IsEmpty());
}

TEST_F(GameControllerTest, SecondLaunchDoesNotReportTheControlTypeAgain) {
    // A control type that is already stored marks a later launch, so building the world must
    // neither raise the event nor overwrite the value.
    world.Prefs().SetString(PrefsKeys::CONTROL_TYPE, "swipe");
    Recorder<const std::string&> configured(GameEvents::OnControlTypeConfigured);
    world.Build();
    EXPECT_THAT(configured.calls, IsEmpty());
    EXPECT_EQ(world.Prefs().GetString(PrefsKeys::CONTROL_TYPE), "swipe");
}

TEST(GameControllerLevels, StoredIndexPicksTheTemplateModuloTheCountAndTheLabelShowsIndexPlusOne) {
    struct Case {
        int storedIndex;
        const char* levelId;
        const char* label;
    };
    // With five templates 7 % 5 = 2 and 12 % 5 = 2, so both pick level_2. The label uses the
    // unwrapped index instead: 7 + 1 = 8 and 12 + 1 = 13.
    for (const Case& c :
         {Case{0, "level_0", "LEVEL 1"}, Case{7, "level_2", "LEVEL 8"}, Case{12, "level_2", "LEVEL 13"}}) {
        FlowWorld world;
        world.Prefs().SetInt(PrefsKeys::LEVEL_INDEX, c.storedIndex);
        world.Build(5);
        EXPECT_EQ(world.CurrentLevel().Id(), c.levelId) << "stored index " << c.storedIndex;
        EXPECT_EQ(world.levelLabel->GetText(), c.label) << "stored index " << c.storedIndex;
        // Outside the fixture nothing tears the world down, and the next case builds a new one, so
        // the loop does it itself.
        world.TearDown();
    }
}

TEST(GameControllerLevels, ANegativeStoredIndexIsDamagedDataAndTheGameStartsOverFromTheFirstLevel) {
    // The smallest int is included because it has no positive counterpart: code that negated the
    // index to repair it would overflow.
    for (const int damaged : {-1, -7, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(damaged);
        FlowWorld world;
        world.Prefs().SetInt(PrefsKeys::LEVEL_INDEX, damaged);
        world.Build(5);
        // The level, its label and its traffic all agree on the first level.
        EXPECT_EQ(world.CurrentLevel().Id(), "level_0");
        EXPECT_EQ(world.levelLabel->GetText(), "LEVEL 1");
        EXPECT_EQ(world.trafficGenerator->levelIndex, 0);
        EXPECT_EQ(world.Prefs().GetInt(PrefsKeys::LEVEL_INDEX, 0), 0);
        // Exactly one problem is reported, and its text holds the damaged number itself, such as
        // "-7".
        EXPECT_THAT(world.problems, ElementsAre(HasSubstr(std::to_string(damaged))));

        // A second attempt runs over the same store, to show that the repair lasts and the warning
        // is not repeated.
        GameEvents::OnLevelRestarted.Raise();
        world.Step();
        EXPECT_EQ(world.CurrentLevel().Id(), "level_0");
        EXPECT_EQ(world.problems.size(), 1u) << "warned once";
        world.TearDown();
    }
}

TEST(GameControllerControlTypes, AfterTheTutorialTheRemoteControlTypeChoosesControllerAndCar) {
    struct Case {
        const char* remoteValue;
        const char* controlType;
        const std::string& carId;
        const char* warning;  ///< nothing when none is expected
    };
    const Case cases[] = {
        {"tap", "tap", GameController::kTapCarId, nullptr},
        {"swipe", "swipe", GameController::kSwipeCarId, nullptr},
        // No template serves it: the game drives with "tap" rather than stop.
        {"hover", "tap", GameController::kTapCarId, "control type \"hover\";"},
        // The value comes from the network: the log gets it escaped, on one line.
        {"ho\"ver\n\x1b[2J", "tap", GameController::kTapCarId, R"(control type "ho\"ver\n\x1b[2J";)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remoteValue);
        FlowWorld world;
        // The fetch completes before the world is built, because the remote value is taken up at
        // the start and a later one does not count for the running game.
        world.test.RemoteSettings().CompleteFetch({{"control_type_remote", c.remoteValue}});
        world.Build();
        ASSERT_EQ(world.Controller().ControlType(), "tutorial");
        // The remote value is stored as it came, even "hover", which no template serves. The
        // fallback to "tap" happens later, when the controller for an attempt is chosen.
        EXPECT_EQ(world.Prefs().GetString(PrefsKeys::CONTROL_TYPE), c.remoteValue);

        // The tutorial level was finished and its reward claimed.
        world.Prefs().SetInt(PrefsKeys::IS_TUTORIAL_COMPLETE, 1);
        world.Prefs().SetInt(PrefsKeys::LEVEL_INDEX, 1);
        // The reference turns false once its object is destroyed, which lets the check after the
        // restart prove that the tutorial controller is gone.
        const engine::Ref<PlayerController> tutorialController = &world.Controller();
        GameEvents::OnLevelRestarted.Raise();
        world.Step();

        EXPECT_FALSE(tutorialController);
        EXPECT_EQ(world.Controller().ControlType(), c.controlType);
        EXPECT_EQ(world.Car().Id(), c.carId);
        EXPECT_EQ(world.CurrentLevel().Id(), "level_1");
        if (c.warning) {
            EXPECT_THAT(world.problems, ElementsAre(HasSubstr(c.warning)));
        } else {
            EXPECT_THAT(world.problems, IsEmpty());
        }
        world.TearDown();
    }
}

TEST_F(GameControllerTest, RestartDuringTheDriveRebuildsTheSameLevelWithTheSameController) {
    // The flag is set before the build, so the very first attempt already runs on "tap" and no
    // controller change is due at the restart.
    world.Prefs().SetInt(PrefsKeys::IS_TUTORIAL_COMPLETE, 1);
    world.Build();
    world.DriveOff();
    world.Step(10);
    const engine::Ref<PlayerController> controller = &world.Controller();
    const engine::Ref<Level> oldLevel = &world.CurrentLevel();
    const engine::Ref<PlayerCar> oldCar = &world.Car();
    // A new remote value only counts from the next application start.
    world.test.RemoteSettings().CompleteFetch({{"control_type_remote", "swipe"}});
    // A restart out of a frozen moment (the tutorial's pauses) must not build a frozen attempt.
    world.test.Scene().GetTime().SetTimeScale(0.0f);

    world.restartButton->Clicked();
    EXPECT_EQ(world.trafficGenerator->stopped, 1) << "the traffic is cleared at once";
    world.Step();

    EXPECT_FALSE(oldLevel);
    EXPECT_FALSE(oldCar);
    // The level and the car are replaced, but the controller must be the same object. Comparing
    // addresses proves that, where comparing control types would also pass for a new "tap"
    // controller.
    ASSERT_TRUE(controller);
    EXPECT_EQ(&world.Controller(), controller.Get());
    EXPECT_EQ(world.Controller().ControlType(), "tap");
    EXPECT_EQ(world.Car().Id(), GameController::kTapCarId);
    EXPECT_EQ(world.CurrentLevel().Id(), "level_0");
    // An unfinished drive earns no progress, so the restart must not even create the index key.
    EXPECT_FALSE(world.Prefs().HasKey(PrefsKeys::LEVEL_INDEX));
    EXPECT_EQ(world.CurrentLevel().CurrentState(), LevelState::OutCar);
    EXPECT_EQ(world.levelsManager->GetTransform().Children().size(), 1u);
    // One generation belongs to the first build and one to the restart.
    EXPECT_EQ(world.trafficGenerator->generated, 2);
    EXPECT_EQ(world.ActiveScreen(), world.mainScreen);
    EXPECT_EQ(world.levelLabel->GetText(), "LEVEL 1");
    EXPECT_EQ(world.test.Scene().GetTime().TimeScale(), 1.0f);
}

TEST_F(GameControllerTest, RestartDuringTheTutorialMakesAFreshTutorialController) {
    world.Build();
    const engine::Ref<PlayerController> tutorialController = &world.Controller();
    // The control type stays "tutorial" here, yet the controller is not kept as it is for "tap"
    // but replaced along with the attempt.
    Restart();
    EXPECT_FALSE(tutorialController);
    EXPECT_EQ(world.Controller().ControlType(), "tutorial");
    EXPECT_EQ(world.CurrentLevel().Id(), "level_0");
}

TEST_F(GameControllerTest, RestartsBeforeTheFirstBuildOrWhileOneIsPendingAreIgnored) {
    world.Construct();
    GameEvents::OnLevelRestarted.Raise();
    world.Step();
    // The first frame has passed but the attempt is built only in the next one, so there is still
    // nothing to restart and the traffic is generated once.
    GameEvents::OnLevelRestarted.Raise();
    world.Step();
    ASSERT_NE(world.gameController->Level(), nullptr);
    EXPECT_EQ(world.trafficGenerator->generated, 1);

    GameEvents::OnLevelRestarted.Raise();
    // The second request arrives while the first is waiting for its frame. It must neither stop
    // the traffic again nor queue another build, and the three steps below leave time for a
    // surplus build to show up.
    GameEvents::OnLevelRestarted.Raise();
    world.Step(3);
    EXPECT_EQ(world.trafficGenerator->stopped, 1);
    EXPECT_EQ(world.trafficGenerator->generated, 2);
    EXPECT_EQ(world.levelsManager->GetTransform().Children().size(), 1u);
}

}  // namespace
