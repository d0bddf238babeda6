/*
 * Follows a level from its laid-out start scene through the drive and the finish to the stored
 * result. Some tests hold the movement model and feed distances in by hand, so that state changes
 * fall on exact frames; others let the car drive until the result screen appears. The start and
 * finish sequences are checked as lists of state and frame pairs, counted from the tap or from the
 * report that crosses the target. The last tests cover what the finish writes to the preferences
 * and how progress behaves at odd distances.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "FlowWorld.h"
#include "engine/math/Interpolation.h"
#include "game/flow/GameEvents.h"
#include "support/CommittedPrefs.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatEq;
using ::testing::IsEmpty;

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Compares what the rotations do to two axes instead of their components, because a quaternion and
// its negative describe the same rotation. Forward and up together leave no turn unchecked;
// forward alone would miss a roll around itself.
void ExpectSameRotation(const engine::Quaternion& actual, const engine::Quaternion& expected) {
    ExpectNear(actual * engine::Vectors::Forward, expected * engine::Vectors::Forward);
    ExpectNear(actual * engine::Vectors::Up, expected * engine::Vectors::Up);
}

class LevelTest : public ::testing::Test {
protected:
    void TearDown() override { world.TearDown(); }

    FlowWorld world;
};

TEST_F(LevelTest, LaysOutTheStartSceneAndPlacesTheFinishBeyondTheStopPoint) {
    world.Build();
    Level& level = world.CurrentLevel();
    EXPECT_EQ(level.CurrentState(), LevelState::OutCar);
    EXPECT_EQ(level.CurrentDistance(), FlowWorld::kStartDistance);
    EXPECT_EQ(level.CurrentProgress(), 0.0f);
    EXPECT_EQ(world.test.Scene().GetRenderSettings().fogColor, (engine::Color{0.1f, 0.2f, 0.3f, 1.0f}));

    // The movement model put the controller in the safe lane at the start distance; the start
    // scene shifted it by the authored offset and put the camera at the start view.
    const bezier::RoadSample start = world.road.path->SampleAtDistance(FlowWorld::kStartDistance);
    ExpectNear(world.Controller().GetTransform().Position(),
               start.point + start.normal * (FlowWorld::kRoadWidth * 0.5f) + FlowWorld::kStartOffset);
    ExpectNear(world.CameraTransform().LocalPosition(), FlowWorld::kStartCamera.position);
    ExpectSameRotation(world.CameraTransform().LocalRotation(), FlowWorld::kStartCamera.rotation);
    EXPECT_TRUE(world.CarPart("OutCar").ActiveSelf());
    EXPECT_FALSE(world.CarPart("InCar").ActiveSelf());
    EXPECT_FALSE(world.CarPart("ResultCamera").ActiveSelf());

    const engine::GameObject* finish = level.GetGameObject().FindChild("Finish");
    ASSERT_NE(finish, nullptr);
    // The finish object stands 10 units further along the road than the point where the car comes
    // to rest, then 8 along the road's normal and 1.55 up.
    const bezier::RoadSample beyond =
        world.road.path->SampleAtDistance(FlowWorld::kTargetDistance + FlowWorld::kFinishDistance + 10.0f);
    ExpectNear(finish->GetTransform().Position(), beyond.point + beyond.normal * 8.0f + engine::Vectors::Up * 1.55f);
    ExpectSameRotation(finish->GetTransform().Rotation(), beyond.rotation * engine::Euler(180.0f, 0.0f, 90.0f));
}

TEST_F(LevelTest, DistanceReportsGiveProgressAndOnlyACrossingInMoveFinishesOnce) {
    world.Build();
    // From here on the distances come from Report alone. A moving model would add reports of its
    // own and break the exact list of progress values below.
    world.HoldMovementModel();
    Level& level = world.CurrentLevel();
    std::vector<float> progress;
    struct ProgressLog {
        std::vector<float>* progress;
        void Record(float value) { progress->push_back(value); }
    } log{&progress};
    // The subscription keeps the address of a local object, so it has to be removed before the
    // test ends.
    level.OnCurrentProgressChanged.Subscribe<&ProgressLog::Record>(&log);

    // This lies well past the target of 520, but the level is still in OutCar. Progress is
    // published all the same, while the finish stays untouched.
    world.Report(600.0f);  // before the drive: no finish
    EXPECT_EQ(level.CurrentState(), LevelState::OutCar);
    world.DriveOff();

    world.Report(270.0f);
    world.Report(520.0f);  // reaching the target is not crossing it
    EXPECT_EQ(level.CurrentState(), LevelState::Move);
    world.Report(520.5f);
    EXPECT_EQ(level.CurrentState(), LevelState::FinishMoveIn);
    // A report after the crossing still moves distance and progress on, but must not enter
    // FinishMoveIn a second time.
    world.Report(545.0f);
    EXPECT_EQ(level.CurrentDistance(), 545.0f);

    // Start is 20 and target 520, so progress is (distance - 20) / 500: 600 gives 1.16, 270 gives
    // 0.5, 520 gives 1, 520.5 gives 1.001 and 545 gives 1.05. Values above 1 are not clamped.
    EXPECT_THAT(progress, ElementsAre(FloatEq(1.16f), FloatEq(0.5f), FloatEq(1.0f), FloatEq(1.001f), FloatEq(1.05f)));
    world.Step(40);
    EXPECT_EQ(level.CurrentState(), LevelState::Finished);
    const std::vector<LevelState> states = world.States().States();
    EXPECT_EQ(std::count(states.begin(), states.end(), LevelState::FinishMoveIn), 1);
    level.OnCurrentProgressChanged.Unsubscribe<&ProgressLog::Record>(&log);
}

TEST_F(LevelTest, MoveTimeCountsScaledTimeInMoveOnly) {
    world.Build();
    world.HoldMovementModel();
    world.DriveOff();
    engine::Time& time = world.test.Scene().GetTime();
    world.Step(10);
    time.SetTimeScale(0.0f);  // a tutorial pause adds nothing
    world.Step(5);
    time.SetTimeScale(0.5f);
    world.Step(4);
    time.SetTimeScale(1.0f);
    world.Report(600.0f);
    world.Step(40);  // the finish does not count either
    ASSERT_EQ(world.ActiveScreen(), world.resultScreen);
    // Ten frames at full speed, five at zero and four at half speed make 10 + 0 + 2 = 12 frames of
    // scaled time.
    EXPECT_FLOAT_EQ(world.resultScreen->ResultInfo().MoveTime(), 12.0f * kDt);
}

TEST(LevelStartSequence, StatesAndCameraFollowTheCurveInWholeFrames) {
    struct Case {
        const char* name;
        float cameraMoveDuration;
        /// Frames after the tap, per state after OutCar.
        std::vector<std::pair<LevelState, int>> expected;
        /// The camera's last step along the move; 0 when it never moves.
        float lastCameraFactor;
        const char* animatorState;
    };
    const Case cases[] = {
        // Linear curve over 16 frames, in the car from the half, 8 frames' pause.
        {"linear", 0.25f, {{LevelState::InCar, 8}, {LevelState::Move, 24}}, 15.0f / 16.0f, "Inside"},
        {"no camera move", 0.0f, {{LevelState::Move, 8}}, 0.0f, "Outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        // A frame lasts 1/64 second, so 0.25 is 16 frames and the pause of 0.125 is 8. The linear
        // case enters the car at half of 16, frame 8, and moves off at 16 + 8 = 24. Without a
        // camera move only the pause is left, so Move comes at frame 8 and InCar is skipped.
        world.SetStartSequence(FlowWorld::Linear01(), c.cameraMoveDuration, 0.5f, 0.125f);
        world.Build();
        const std::int64_t tapFrame = world.Frame();
        world.Tap();
        // The main screen goes in the tap frame.
        EXPECT_EQ(world.ActiveScreen(), world.gameScreen);
        EXPECT_FALSE(world.mainScreen->GetGameObject().ActiveSelf());
        // Thirty frames run past the last expected change at frame 24, so a surplus state would
        // show up as an extra entry.
        world.Step(30);

        // OutCar carries the tap frame because no frame passes between the end of the build and
        // the tap.
        std::vector<StateLog::Entry> expected{{tapFrame, LevelState::OutCar}};
        for (const auto& [state, frames] : c.expected) expected.push_back({tapFrame + frames, state});
        EXPECT_THAT(world.States().entries, ElementsAreArray(expected));
        // The move ends when its time is up, without a step at factor 1: the last of 16 frames
        // leaves the camera at 15/16 of the way.
        const engine::Vector3 lastCameraStep =
            engine::Lerp(FlowWorld::kStartCamera.position, FlowWorld::kDrivingCamera.position, c.lastCameraFactor);
        ExpectNear(world.CameraTransform().LocalPosition(), lastCameraStep);
        // "Start" was triggered once, not on every frame past the enter-car point.
        EXPECT_EQ(world.CarAnimator().CurrentStateName(), c.animatorState);
        EXPECT_EQ(world.CarPart("InCar").ActiveSelf(), c.lastCameraFactor > 0.0f);
        world.TearDown();
    }
}

TEST_F(LevelTest, ASecondTapDoesNotStartTheDriveAgain) {
    world.Build();
    // Subscribed after the build and before the first tap, so the count covers both taps.
    Recorder<Level*> started(GameEvents::OnLevelStarted);
    world.Tap();
    world.Step(12);
    world.Tap();
    world.Step(30);
    EXPECT_EQ(started.calls.size(), 1u);
    const std::vector<LevelState> states = world.States().States();
    EXPECT_THAT(states, ElementsAre(LevelState::OutCar, LevelState::InCar, LevelState::Move));
}

/// Sees the level and the store when the level reports its finish.
struct FinishWitness {
    engine::Prefs* prefs;
    std::vector<std::pair<LevelState, bool>> seen;
    void OnLevelFinished(Level* level) {
        // Both values are noted inside the event, because the index is stored soon afterwards and
        // a look after the test's steps could not tell the order.
        seen.emplace_back(level->CurrentState(), prefs->HasKey(PrefsKeys::LEVEL_INDEX));
    }
};

TEST(LevelFinishSequence, StatesCameraAndResultInWholeFrames) {
    using FinishFields = engine::Authoring<FinishLevelSceneSettings, FlowTestTag>::Fields;
    struct Case {
        const char* name;
        float cameraMoveDuration;
        float factorToMoveOut;
        /// Frames after the crossing report, per state after FinishMoveIn.
        std::vector<std::pair<LevelState, int>> expected;
        /// The end camera move's last step.
        float lastCameraFactor;
        bool outOfTheCar;
    };
    // The end camera takes 0.5 second here, 32 frames, and moves out from factor 0.125, which is
    // frame 4. The coasting curve is full at half its 16 frames, so parking begins at frame 8.
    std::vector<std::pair<LevelState, int>> repeating{{LevelState::FinishMoveOut, 4}, {LevelState::Parking, 8}};
    // From frame 9 both conditions hold together and the two states alternate, moving out first.
    // Frame 15 is the last one, because the coasting ends at 16 and takes the camera move with it
    // at 15/32.
    for (int frame = 9; frame <= 15; ++frame) {
        repeating.push_back({LevelState::FinishMoveOut, frame});
        repeating.push_back({LevelState::Parking, frame});
    }
    // Coasting, pause and final camera add up to 16 + 8 + 8 = 32 frames. The end camera adds
    // nothing, since it runs inside the coasting.
    repeating.push_back({LevelState::Finished, 32});
    const Case cases[] = {
        // 16 frames of coasting (parked from frame 8), 8 of end camera, 8 of pause, 8 of final camera.
        {"end camera within the coasting", 0.125f, 0.5f,
         {{LevelState::FinishMoveOut, 4}, {LevelState::Parking, 8}, {LevelState::Finished, 32}}, 7.0f / 8.0f, true},
        // Still moving out while parking: both states come again each frame; cut off at 16 frames.
        {"end camera outlasting the coasting", 0.5f, 0.125f, repeating, 15.0f / 32.0f, true},
        {"move-out point never reached", 0.125f, 2.0f, {{LevelState::Parking, 8}, {LevelState::Finished, 32}},
         7.0f / 8.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld world;
        // The curve reaches 1 at half its time, so the car has covered its way after 8 of the 16
        // frames and stands for the rest.
        const engine::Curve coasting = engine::Curve::Linear({{0.0f, 0.0f}, {0.5f, 1.0f}});
        world.SetFinishSequence(FinishFields{FlowWorld::kFinishDistance, coasting, 0.25f, FlowWorld::kEndCamera,
                                             FlowWorld::Linear01(), c.cameraMoveDuration, c.factorToMoveOut, 0.125f,
                                             FlowWorld::kFinishCamera, 0.125f, FlowWorld::Linear01()});
        world.Build();
        world.HoldMovementModel();
        world.DriveOff();
        FinishWitness witness{&world.Prefs(), {}};
        GameEvents::OnLevelFinished.Subscribe<&FinishWitness::OnLevelFinished>(&witness);
        // The end camera move starts from wherever the start sequence left the camera, which is
        // not exactly the driving pose, so the pose is read instead of assumed.
        const engine::Vector3 cameraFrom = world.CameraTransform().LocalPosition();
        // Drops the states of the start sequence, so that the log holds just the finish.
        world.States().entries.clear();

        const std::int64_t crossingFrame = world.Frame();
        world.Report(545.0f);
        // The crossing takes the car over within the report itself: it is under forced movement,
        // with its own speed at zero, before another frame runs.
        EXPECT_TRUE(world.Movement().IsForceMoving());
        EXPECT_EQ(world.Movement().Speed(), 0.0f);
        world.Step(40);
        GameEvents::OnLevelFinished.Unsubscribe<&FinishWitness::OnLevelFinished>(&witness);

        std::vector<StateLog::Entry> expected{{crossingFrame, LevelState::FinishMoveIn}};
        for (const auto& [state, frames] : c.expected) expected.push_back({crossingFrame + frames, state});
        EXPECT_THAT(world.States().entries, ElementsAreArray(expected));

        // No snaps: each camera move keeps the pose of its last step.
        const engine::Vector3 endCamera = engine::Lerp(cameraFrom, FlowWorld::kEndCamera.position, c.lastCameraFactor);
        ExpectNear(world.CameraTransform().LocalPosition(),
                   engine::Lerp(endCamera, FlowWorld::kFinishCamera.position, 7.0f / 8.0f));
        EXPECT_FLOAT_EQ(world.Movement().TravelledDistance(), FlowWorld::kTargetDistance + FlowWorld::kFinishDistance);
        // A factor of 2 is never reached, so in that case the car keeps its inside view to the
        // end.
        EXPECT_EQ(world.CarPart("OutCar").ActiveSelf(), c.outOfTheCar);
        EXPECT_EQ(world.CarPart("InCar").ActiveSelf(), !c.outOfTheCar);
        EXPECT_TRUE(world.CarPart("ResultCamera").ActiveSelf());
        EXPECT_EQ(world.CarAnimator().CurrentStateName(), "Parked");

        // Finished is reported before the index moves; then the result screen gets the numbers.
        EXPECT_THAT(witness.seen, ElementsAre(std::make_pair(LevelState::Finished, false)));
        // The default of -1 tells a stored 1 apart from a key that was never written.
        EXPECT_EQ(world.Prefs().GetInt(PrefsKeys::LEVEL_INDEX, -1), 1);
        ASSERT_EQ(world.ActiveScreen(), world.resultScreen);
        const ResultInfo& result = world.resultScreen->ResultInfo();
        EXPECT_EQ(result.LevelDistance(), FlowWorld::kTargetDistance - FlowWorld::kStartDistance);
        EXPECT_EQ(result.MaxCarSpeed(), FlowWorld::kTopSpeed * FlowWorld::kSpeedCoeff);
        world.TearDown();
    }
}

TEST_F(LevelTest, ADriveReachesTheResultScreenAndTheRestartBuildsTheNextLevel) {
    world.Build();
    world.DriveOff();
    // The movement model is left running here, so the car has to cover the whole road by itself.
    // The limit of 4000 frames is 62.5 seconds of game time and keeps a stuck car from hanging the
    // test.
    ASSERT_TRUE(world.test.StepUntil([&] { return world.ActiveScreen() == world.resultScreen; }, 4000, kDt));
    EXPECT_EQ(world.CurrentLevel().CurrentState(), LevelState::Finished);
    EXPECT_GT(world.resultScreen->ResultInfo().MoveTime(), 0.0f);
    // The car comes to rest beyond the target, so progress ends above 1.
    EXPECT_GT(world.CurrentLevel().CurrentProgress(), 1.0f);

    GameEvents::OnLevelRestarted.Raise();
    world.Step();
    EXPECT_EQ(world.CurrentLevel().Id(), "level_1");
    EXPECT_EQ(world.levelLabel->GetText(), "LEVEL 2");
    EXPECT_THAT(world.problems, IsEmpty());
}

TEST_F(LevelTest, AFinishAtTheLastStorableIndexStaysThere) {
    constexpr int kLast = std::numeric_limits<int>::max();
    world.Prefs().SetInt(PrefsKeys::LEVEL_INDEX, kLast);
    world.Build();
    // The label shows index plus one, and 2147483647 + 1 does not fit an int, so the sum has to be
    // formed in a wider type.
    EXPECT_EQ(world.levelLabel->GetText(), "LEVEL 2147483648");
    world.DriveOff();
    ASSERT_TRUE(world.test.StepUntil([&] { return world.ActiveScreen() == world.resultScreen; }, 4000, kDt));
    // Counting up from the largest int would overflow, so the finish keeps the index. The default
    // of 0 makes a lost key fail the check.
    EXPECT_EQ(world.Prefs().GetInt(PrefsKeys::LEVEL_INDEX, 0), kLast);
}

/// Stands in for the tutorial's listener, which stores its flag when the level finishes, and
/// notes what another process would find in the store at each write of the finish.
struct FinishCommits {
    void OnLevelFinished(Level* /*level*/) { prefs->SetInt(PrefsKeys::IS_TUTORIAL_COMPLETE, 1); }
    void OnWritten(const std::string& key, const engine::PrefValue& /*value*/) {
        // Reads the file instead of the live store, since the live store already knows a value
        // before it is committed.
        const auto committed = testing_support::CommittedInt(storeFile, PrefsKeys::LEVEL_INDEX);
        seen.push_back(key + " with index " + (committed ? std::to_string(*committed) : "none") + " on disk");
    }
    engine::Prefs* prefs;
    std::filesystem::path storeFile;
    std::vector<std::string> seen;
};

TEST_F(LevelTest, TheFinishCommitsTheTutorialFlagTheIndexAndTheUnclaimedResultAsOne) {
    world.Build();
    world.DriveOff();
    FinishCommits commits{&world.Prefs(), world.test.StoreFile(), {}};
    // Both subscriptions come after the drive has begun, so writes made by the build do not get
    // into the list.
    GameEvents::OnLevelFinished.Subscribe<&FinishCommits::OnLevelFinished>(&commits);
    world.Prefs().OnWritten.Subscribe<&FinishCommits::OnWritten>(&commits);
    ASSERT_TRUE(world.test.StepUntil([&] { return world.ActiveScreen() == world.resultScreen; }, 4000, kDt));
    world.Prefs().OnWritten.Unsubscribe<&FinishCommits::OnWritten>(&commits);
    GameEvents::OnLevelFinished.Unsubscribe<&FinishCommits::OnLevelFinished>(&commits);

    // The second and third lines matter most: the index has been set by then, yet the disk still
    // has none. All three values wait for one commit, so an interrupted finish cannot leave the
    // flag without the index or the result.
    EXPECT_THAT(commits.seen, ElementsAre("is_tutorialComplete with index none on disk",
                                          "level_index_key with index none on disk",
                                          "unclaimed_result with index none on disk"));
    const std::filesystem::path store = world.test.StoreFile();
    EXPECT_EQ(testing_support::CommittedInt(store, PrefsKeys::IS_TUTORIAL_COMPLETE), 1);
    EXPECT_EQ(testing_support::CommittedInt(store, PrefsKeys::LEVEL_INDEX), 1);
    // The content of the result is left open; it only has to be there and not be empty.
    EXPECT_THAT(testing_support::CommittedString(store, PrefsKeys::UNCLAIMED_RESULT), ::testing::Optional(::testing::Not(IsEmpty())));
}

TEST(LevelProgress, IsZeroForATargetThatDoesNotLieBeyondTheStart) {
    testing_support::GameTestScene test;
    // A target equal to the start would make progress divide by zero, and one before the start
    // would give a negative length. Both have to yield 0.
    for (const float target : {20.0f, 10.0f}) {
        Level& level = test.Scene().CreateObject("level").AddComponent<Level>();
        SharedAuthoring<Level>::Distances(level, 20.0f, target);
        EXPECT_EQ(level.CurrentProgress(), 0.0f) << "target " << target;
    }
}

}  // namespace
