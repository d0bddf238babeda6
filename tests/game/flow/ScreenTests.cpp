#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FlowWorld.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ScreenTest : public ::testing::Test {
protected:
    void TearDown() override { world.TearDown(); }

    /// Which of the three screens are switched on, in the manager's order.
    std::vector<bool> Shown() const {
        return {world.mainScreen->GetGameObject().ActiveSelf(), world.gameScreen->GetGameObject().ActiveSelf(),
                world.resultScreen->GetGameObject().ActiveSelf()};
    }

    FlowWorld world;
};

TEST_F(ScreenTest, ShowingAScreenHidesThePreviousOneAndReshowingReenablesIt) {
    world.Construct();
    EXPECT_THAT(Shown(), ElementsAre(false, false, false));
    world.Build();
    EXPECT_THAT(Shown(), ElementsAre(true, false, false));

    GUIManager& manager = GUIManager::Instance();
    manager.ShowScreen(ScreenTypes::Game);
    EXPECT_THAT(Shown(), ElementsAre(false, true, false));

    const ResultInfo info(40.0f, 1000.0f, 40.0f);
    manager.ShowScreen(ScreenTypes::Result, &info);
    EXPECT_THAT(Shown(), ElementsAre(false, false, true));
    EXPECT_EQ(world.resultScreen->ResultInfo().LevelDistance(), 1000.0f);

    manager.ShowScreen(ScreenTypes::Main);
    world.Prefs().SetInt(PrefsKeys::LEVEL_INDEX, 4);
    manager.ShowScreen(ScreenTypes::Main);
    EXPECT_EQ(world.levelLabel->GetText(), "LEVEL 5");
    EXPECT_EQ(world.ActiveScreen(), world.mainScreen);

    // A type with no screen: the previous one is hidden already, and the fault is reported.
    manager.ShowScreen(ScreenTypes::None);
    EXPECT_THAT(Shown(), ElementsAre(false, false, false));
    EXPECT_EQ(world.ActiveScreen(), nullptr);
    EXPECT_THAT(world.problems, ElementsAre(HasSubstr("no screen of type 0")));
}

TEST_F(ScreenTest, ProgressBarShowsTheRunningLevelClampedAndRebindsWithoutDoubling) {
    world.Build();
    world.HoldMovementModel();
    Level& level = world.CurrentLevel();
    engine::GameObject& bar = world.progressBar->GetGameObject();

    bar.SetActive(true);  // after the build, before the drive
    EXPECT_EQ(world.marker->Position().x, -100.0f);
    EXPECT_EQ(level.OnCurrentProgressChanged.Count(), 1u);

    world.DriveOff();  // the level's start event binds the same level again
    EXPECT_EQ(level.OnCurrentProgressChanged.Count(), 1u);
    world.Report(270.0f);
    EXPECT_FLOAT_EQ(world.marker->Position().x, 0.0f);
    world.Report(545.0f);  // progress 1.05 during the finish
    EXPECT_FLOAT_EQ(world.marker->Position().x, 100.0f);

    bar.SetActive(false);
    EXPECT_EQ(level.OnCurrentProgressChanged.Count(), 0u);
}

}  // namespace
