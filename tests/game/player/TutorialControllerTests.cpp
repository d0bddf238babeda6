// The first-run tutorial: its states and the finger in each, the time-scale ramps in real time,
// the end of the overtake, the stored completion, and time left running at teardown.
//
// Frames are 1/64 s of real time. The first car ahead drives at 7; PlayerWorld's contusion lasts
// 2 s at speed 5.

#include <cmath>
#include <string>
#include <vector>

#include "VariantWorld.h"
#include "engine/store/Prefs.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PrefsKeys.h"
#include "game/flow/TutorialEvents.h"
#include "game/player/PlayerMovementControllerTutorial.h"
#include "support/NamedCases.h"

namespace {

using State = PlayerMovementControllerTutorial::TutorialState;
using testing_support::PrintTo;
using Events = std::vector<std::string>;

/// The tutorial's events by name, in the order they come.
class TutorialEventLog {
public:
    // Only events raised after construction are recorded, so a test creates the log once the state
    // it starts from has been reached.
    TutorialEventLog() {
        TutorialEvents::OnBeforeOvertake.Subscribe<&TutorialEventLog::BeforeOvertake>(this);
        TutorialEvents::OnOvertakeStarted.Subscribe<&TutorialEventLog::OvertakeStarted>(this);
        TutorialEvents::OnOvertakePause.Subscribe<&TutorialEventLog::OvertakePause>(this);
        TutorialEvents::OnOvertakeResume.Subscribe<&TutorialEventLog::OvertakeResume>(this);
        TutorialEvents::OnOvertakeFinished.Subscribe<&TutorialEventLog::OvertakeFinished>(this);
        TutorialEvents::OnTutorialFinished.Subscribe<&TutorialEventLog::TutorialFinished>(this);
    }
    // The events hold this object's address. A copy would not be subscribed, yet its destructor
    // would try to unsubscribe it.
    TutorialEventLog(const TutorialEventLog&) = delete;
    TutorialEventLog& operator=(const TutorialEventLog&) = delete;
    // The tutorial events outlive a test's local log, so a subscription left behind would call
    // into a destroyed object during a later test.
    ~TutorialEventLog() {
        TutorialEvents::OnBeforeOvertake.Unsubscribe<&TutorialEventLog::BeforeOvertake>(this);
        TutorialEvents::OnOvertakeStarted.Unsubscribe<&TutorialEventLog::OvertakeStarted>(this);
        TutorialEvents::OnOvertakePause.Unsubscribe<&TutorialEventLog::OvertakePause>(this);
        TutorialEvents::OnOvertakeResume.Unsubscribe<&TutorialEventLog::OvertakeResume>(this);
        TutorialEvents::OnOvertakeFinished.Unsubscribe<&TutorialEventLog::OvertakeFinished>(this);
        TutorialEvents::OnTutorialFinished.Unsubscribe<&TutorialEventLog::TutorialFinished>(this);
    }

    Events names;

private:
    void BeforeOvertake() { names.emplace_back("BeforeOvertake"); }
    void OvertakeStarted() { names.emplace_back("OvertakeStarted"); }
    void OvertakePause() { names.emplace_back("OvertakePause"); }
    void OvertakeResume() { names.emplace_back("OvertakeResume"); }
    void OvertakeFinished() { names.emplace_back("OvertakeFinished"); }
    void TutorialFinished() { names.emplace_back("TutorialFinished"); }
};

class TutorialWorld : public VariantWorld<PlayerMovementControllerTutorial> {
protected:
    // These ramp lengths have to match the controller's. At 64 frames a second, 0.8 s ends within
    // frame 52 and 0.3 s within frame 20.
    static constexpr float kSlowDownSeconds = 0.8f;
    static constexpr float kSpeedUpSeconds = 0.3f;
    static constexpr float kAheadSpeed = 7.0f;

    /// Drives from the level start to `state` as a player following the prompts would: meets the
    /// first car's Brake volume, waits for time to stop, holds until time runs again, passes the
    /// car (leaving its volumes), then lets go until the car is back in the safe lane.
    void Reach(State state) {
        // Each state is reached through the one before it, and the early returns stop on arrival.
        // A failed ASSERT leaves only this helper, so the calling test still runs on.
        StartDriving();
        Step();
        if (state == State::Follow) return;
        // Kept in the fixture because the tests need the same car later, to leave its volumes or
        // to remove it.
        ahead = AddTrafficCar(kAheadSpeed);
        Enter(ahead, Kind::Brake);
        ASSERT_TRUE(StepUntilState(State::BeforeOvertake));
        if (state == State::BeforeOvertake) return;
        PressFinger();
        // Comparing with exactly 1 works because the ramp ends on 1 itself. It needs 20 frames, so
        // the limit of 100 is reached only if time does not come back.
        ASSERT_TRUE(game.StepUntil([this] { return TimeScale() == 1.0f; }, 100, kStep));
        Step(40);  // fully out
        if (state == State::Overtake) return;
        // Releasing the followed car is what ends the overtake; the controller notices it in the
        // next frame and freezes time again.
        Exit(ahead, Kind::Brake);
        ASSERT_TRUE(StepUntilState(State::OvertakeFinish));
        if (state == State::OvertakeFinish) return;
        // Lifting the finger lets time run, and the car needs that to get back to the safe lane,
        // where the tutorial ends.
        LiftFinger();
        ASSERT_TRUE(StepUntilState(State::General));
    }

    // Gives up after 1000 frames, about 15.6 s of real time, and then returns false, so a state
    // that does not come fails the caller's ASSERT instead of hanging the test.
    bool StepUntilState(State state) {
        return game.StepUntil([this, state] { return variant->CurrentTutorialState() == state; }, 1000, kStep);
    }

    [[nodiscard]] float CarZ() const { return car->GetTransform().Position().z; }

    // Has no car until Reach goes past Follow, so a test that starts in Follow must check the
    // pointer before using it.
    TrafficRig ahead;
};

// --- The finger in every state ---

struct FingerCase {
    const char* name;
    State state;
    bool fingerDown;
    // What this one finger event raises, not what happened on the way to the state.
    Events expectedEvents;
    float expectedTimeScale;
    /// Whether the ordinary input handler ran (it reports the finger while moving).
    bool reachesMovementModel;
};

class TutorialFinger : public TutorialWorld, public testing::WithParamInterface<FingerCase> {};

TEST_P(TutorialFinger, ChangesWhatTheStateAllows) {
    const FingerCase& fingerCase = GetParam();
    Reach(fingerCase.state);
    TutorialEventLog log;
    Recorder activity(variant->OnAccelerationActivityChanged);

    // Raised directly, so that a case can repeat the finger's present position, such as a press
    // during the overtake while the finger is already down. No frame follows: all the checks below
    // are about immediate effects.
    GameScreen::OnActivityChanged.Raise(fingerCase.fingerDown);

    EXPECT_EQ(log.names, fingerCase.expectedEvents);
    EXPECT_EQ(TimeScale(), fingerCase.expectedTimeScale);
    EXPECT_EQ(activity.calls.size(), fingerCase.reachesMovementModel ? 1u : 0u);
    // Pressing in BeforeOvertake is the one case where the finger itself changes the state. The
    // other changes wait for a frame.
    const State expectedState = fingerCase.state == State::BeforeOvertake && fingerCase.fingerDown ? State::Overtake
                                                                                                  : fingerCase.state;
    EXPECT_EQ(variant->CurrentTutorialState(), expectedState);
}

// The finger's meaning turns round between the two overtake states: in Overtake lifting it pauses
// time, in OvertakeFinish pressing it does. The press that starts the overtake still shows a scale
// of 0, because its ramp moves only with the frames.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialFinger,
    testing::Values(FingerCase{"FollowIgnoresDown", State::Follow, true, {}, 1.0f, false},
                    FingerCase{"FollowIgnoresUp", State::Follow, false, {}, 1.0f, false},
                    FingerCase{"BeforeOvertakeIgnoresUp", State::BeforeOvertake, false, {}, 0.0f, false},
                    FingerCase{"BeforeOvertakeStartsOnDown", State::BeforeOvertake, true, {"OvertakeStarted"}, 0.0f, true},
                    FingerCase{"OvertakePausesOnUp", State::Overtake, false, {"OvertakePause"}, 0.0f, true},
                    FingerCase{"OvertakeResumesOnDown", State::Overtake, true, {"OvertakeResume"}, 1.0f, true},
                    FingerCase{"OvertakeFinishPausesOnDown", State::OvertakeFinish, true, {"OvertakePause"}, 0.0f, true},
                    FingerCase{"OvertakeFinishResumesOnUp", State::OvertakeFinish, false, {"OvertakeResume"}, 1.0f, true},
                    FingerCase{"GeneralPassesDown", State::General, true, {}, 1.0f, true},
                    FingerCase{"GeneralPassesUp", State::General, false, {}, 1.0f, true}),
    testing_support::CaseName{});

using Tutorial = TutorialWorld;

// --- The ramps ---

TEST_F(Tutorial, TimeSlowsToAStandstillOverRealTimeBehindTheFirstCar) {
    Reach(State::Follow);
    TutorialEventLog log;
    Enter(AddTrafficCar(kAheadSpeed), Kind::Brake);
    EXPECT_EQ(TimeScale(), 1.0f) << "the ramp starts from the scale as it is";

    int frame = 0;
    // Covers the frames that end before 0.8 s: 51 of them, as 51 / 64 = 0.797.
    while ((frame + 1) * kStep < kSlowDownSeconds) {
        Step();
        ++frame;
        // The scale falls in a straight line over real time: after 16 frames, or 0.25 s, it is 1 -
        // 0.25 / 0.8 = 0.6875. A ramp fed by scaled time would slow itself down and miss these
        // values.
        ASSERT_NEAR(TimeScale(), 1.0f - frame * kStep / kSlowDownSeconds, 1e-5f) << "frame " << frame;
        ASSERT_TRUE(log.names.empty()) << "frame " << frame;
        // A second Brake volume while time is already slowing starts no ramp of its own.
        if (frame == 20) Enter(AddTrafficCar(kAheadSpeed), Kind::Brake);
    }
    // Frame 52 ends at 0.8125 s, past the end of the ramp, so the scale must stop at exactly 0.
    // The event and the new state come in this same frame.
    Step();
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(log.names, Events{"BeforeOvertake"});
    EXPECT_EQ(variant->CurrentTutorialState(), State::BeforeOvertake);

    const float z = CarZ();
    Step(30);
    EXPECT_EQ(CarZ(), z) << "with time stopped the car stands";
    EXPECT_EQ(log.names, Events{"BeforeOvertake"}) << "announced once";
}

TEST_F(Tutorial, TheFirstPressBringsTimeBackOverRealTimeAndAnEarlyLiftFreezesItAgain) {
    Reach(State::BeforeOvertake);
    TutorialEventLog log;
    PressFinger();
    EXPECT_EQ(TimeScale(), 0.0f);
    for (int frame = 1; frame <= 6; ++frame) {
        Step();
        // After 6 frames the scale is 0.09375 / 0.3 = 0.3125. Time stands at 0 when the ramp
        // begins, so a ramp driven by scaled time would not start at all.
        ASSERT_NEAR(TimeScale(), frame * kStep / kSpeedUpSeconds, 1e-5f) << "real time moves the ramp from 0";
    }

    LiftFinger();  // under 0.1 s after the press
    EXPECT_EQ(TimeScale(), 0.0f);
    // 30 frames are about 0.47 s, longer than the whole speed-up, so a ramp that survived the lift
    // would show here.
    Step(30);
    EXPECT_EQ(TimeScale(), 0.0f) << "the speed-up ramp was stopped";

    // Only the press that starts the overtake ramps time up. A later one is a resume and sets the
    // scale to 1 directly, as the events below also tell.
    PressFinger();
    EXPECT_EQ(TimeScale(), 1.0f) << "at once";
    Step(30);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(log.names, (Events{"OvertakeStarted", "OvertakePause", "OvertakeResume"}));
}

TEST_F(Tutorial, AFullRampOfTheFirstPressEndsAtOneInRealTime) {
    Reach(State::BeforeOvertake);
    PressFinger();
    // 0.3 * 64 = 19.2, rounded up to 20. After 19 frames the scale is about 0.99, and the
    // twentieth brings it to exactly 1.
    const int framesToRealTime = static_cast<int>(std::ceil(kSpeedUpSeconds / kStep));
    Step(framesToRealTime - 1);
    EXPECT_LT(TimeScale(), 1.0f);
    Step();
    EXPECT_EQ(TimeScale(), 1.0f);
}

// --- The end of the overtake ---

enum class Release { LeavingItsVolumes, ACrash, ItsRemoval };

struct ReleaseCase {
    const char* name;
    Release release;
    /// Frames until the controller can see the car is gone: a removed car is gone at the end of
    /// the frame.
    int frames;
};

class TutorialRelease : public TutorialWorld, public testing::WithParamInterface<ReleaseCase> {};

TEST_P(TutorialRelease, FreezesTimeAndAsksToReleaseAsSoonAsTheFollowedCarIsGone) {
    const ReleaseCase& releaseCase = GetParam();
    Reach(State::Overtake);
    TutorialEventLog log;

    // Three ways to lose the followed car. The crash is with another car, since any crash releases
    // the one being followed.
    switch (releaseCase.release) {
        case Release::LeavingItsVolumes: Exit(ahead, Kind::Brake); break;
        case Release::ACrash: Enter(AddTrafficCar(-5.0f), Kind::Collision); break;
        case Release::ItsRemoval: Scene().Destroy(&ahead.car->GetGameObject()); break;
    }
    // No frame at all for the first two ways, where the next one already reacts. A removal gets
    // one here, because the object still exists until that frame ends.
    Step(releaseCase.frames - 1);
    EXPECT_TRUE(log.names.empty());
    Step();
    EXPECT_EQ(log.names, Events{"OvertakeFinished"});
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_EQ(variant->CurrentTutorialState(), State::OvertakeFinish);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialRelease,
                         testing::Values(ReleaseCase{"LeavingItsVolumes", Release::LeavingItsVolumes, 1},
                                         ReleaseCase{"ACrash", Release::ACrash, 1},
                                         ReleaseCase{"ItsRemoval", Release::ItsRemoval, 2}),
                         testing_support::CaseName{});

TEST_F(Tutorial, PassingTheCarWhileTimeStillSpeedsUpFreezesItForGood) {
    Reach(State::BeforeOvertake);
    TutorialEventLog log;
    PressFinger();
    // Six frames bring the scale to about 0.31, in the middle of the ramp.
    Step(6);
    ASSERT_GT(TimeScale(), 0.0f);
    ASSERT_LT(TimeScale(), 1.0f) << "the speed-up ramp is still running";

    Exit(ahead, Kind::Brake);
    Step();
    EXPECT_EQ(log.names, (Events{"OvertakeStarted", "OvertakeFinished"}));
    EXPECT_EQ(TimeScale(), 0.0f);
    // Long enough for the rest of the ramp. If the freeze did not stop it, the ramp would lift the
    // scale from 0 again.
    Step(30);
    EXPECT_EQ(TimeScale(), 0.0f) << "the prompt to release shows while time stands still";
}

TEST_F(Tutorial, BackInTheSafeLaneTheTutorialEndsOnceAndTheCarDrivesAsUsual) {
    Reach(State::OvertakeFinish);
    TutorialEventLog log;
    Recorder hints(GameEvents::OnTutorialActivityChanged);

    LiftFinger();
    ASSERT_TRUE(StepUntilState(State::General));
    EXPECT_EQ(CarX(), kSafeLaneX) << "the offset is exactly 0 when it ends";
    // The extra frames would show a second TutorialFinished if the end were announced each frame
    // the car spends in the safe lane.
    Step(10);
    EXPECT_EQ(log.names, (Events{"OvertakeResume", "TutorialFinished"}));

    PressFinger();
    Step(16);
    EXPECT_LT(CarX(), kSafeLaneX) << "the finger pulls out at once";
    LiftFinger();
    // Gives the car time to return to its lane before it meets the next one.
    Step(40);
    Enter(AddTrafficCar(5.0f), Kind::Forward);
    // Six seconds behind the slower car, during which the hint recorder must stay empty.
    Step(6 * 64);
    EXPECT_EQ(variant->Speed(), 5.0f) << "follows like the ordinary controller";
    EXPECT_TRUE(hints.calls.empty()) << "but never offers the follow hint";
}

TEST_F(Tutorial, TheFinishDuringTheOvertakeLeavesTheCarWhereItIs) {
    Reach(State::Overtake);
    const float speed = variant->Speed();
    // Force moving is what the finish switches on. Here it must neither steer the car back nor
    // change its speed.
    variant->SetIsForceMoving(true);
    Step(20);
    EXPECT_NEAR(CarX(), kOncomingLaneX, 1e-5f) << "no way back while the overtake lasts";
    EXPECT_EQ(variant->Speed(), speed);
}

// --- Completion and teardown ---

struct CompletionCase {
    const char* name;
    State state;  ///< the tutorial's state when the level finishes
};

class TutorialCompletion : public TutorialWorld, public testing::WithParamInterface<CompletionCase> {};

TEST_P(TutorialCompletion, FinishingTheLevelStoresTheTutorialAsComplete) {
    Reach(GetParam().state);
    // Shows that reaching the state, even General, stores nothing by itself; the value checked
    // below comes from the level's finish.
    ASSERT_FALSE(game.Prefs().HasKey(PrefsKeys::IS_TUTORIAL_COMPLETE));
    GameEvents::OnLevelFinished.Raise(level);
    EXPECT_EQ(game.Prefs().GetInt(PrefsKeys::IS_TUTORIAL_COMPLETE, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialCompletion,
                         testing::Values(CompletionCase{"Follow", State::Follow},
                                         CompletionCase{"BeforeOvertake", State::BeforeOvertake},
                                         CompletionCase{"Overtake", State::Overtake},
                                         CompletionCase{"OvertakeFinish", State::OvertakeFinish},
                                         CompletionCase{"General", State::General}),
                         testing_support::CaseName{});

TEST_F(Tutorial, ADazeDuringTheOvertakeKeepsItsOwnTimingThroughAPause) {
    Reach(State::Follow);
    // The crash has to come first: after the Brake contact it would release the followed car, and
    // the overtake would not begin as it should.
    Enter(AddTrafficCar(-5.0f), Kind::Collision);
    ahead = AddTrafficCar(kAheadSpeed);
    Enter(ahead, Kind::Brake);
    ASSERT_TRUE(StepUntilState(State::BeforeOvertake));
    PressFinger();
    Step(2);
    // The lift stops the ramp and the second press sets the scale to 1 at once, so from here on
    // game time and real time run alike.
    LiftFinger();
    PressFinger();
    Step();
    // About 55 frames have passed since the crash, fewer than the daze's 128 even when counted in
    // real time. The 128 frames that follow outlast whatever is left of it.
    ASSERT_EQ(variant->Speed(), 5.0f) << "still dazed";

    Step(2 * 64);
    EXPECT_GT(variant->Speed(), 5.0f) << "the daze ran out and the car accelerates again";
}

struct TeardownCase {
    const char* name;
    State state;
    /// Frames run after reaching the state, before the teardown: a ramp may be under way.
    int framesBefore;
    // Lifts the finger before the teardown, which during the overtake freezes time.
    bool fingerUp;
    bool destroyController;
};

class TutorialTeardown : public TutorialWorld, public testing::WithParamInterface<TeardownCase> {};

TEST_P(TutorialTeardown, LeavesTimeRunningAndTheTutorialSilent) {
    const TeardownCase& teardown = GetParam();
    Reach(teardown.state);
    // Starts the slow-down ramp. This car is not stored in the fixture, so the ahead rig stays
    // empty in this case.
    if (teardown.state == State::Follow) Enter(AddTrafficCar(kAheadSpeed), Kind::Brake);
    if (teardown.state == State::BeforeOvertake) PressFinger();
    if (teardown.fingerUp) LiftFinger();
    Step(teardown.framesBefore);
    // Time has to be slowed or stopped at this point, or a scale of 1 after the teardown would
    // prove nothing. Twenty frames of slowing leave about 0.61, five of speeding up about 0.26.
    ASSERT_LT(TimeScale(), 1.0f);
    TutorialEventLog log;

    if (teardown.destroyController) {
        Scene().Destroy(&controller->GetGameObject());
    } else {
        controller->Deinitialize();
    }
    // Destroying the controller takes effect only when a frame ends, so the scale is checked after
    // one.
    Step();
    EXPECT_EQ(TimeScale(), 1.0f);
    // Losing the followed car is what normally ends the overtake and freezes time. After the
    // teardown it must have no such effect.
    if (ahead.car) Scene().Destroy(&ahead.car->GetGameObject());
    // One second, longer than either ramp, so a ramp left running would still move the scale.
    Step(64);
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(log.names.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialTeardown,
    testing::Values(TeardownCase{"WhileSlowingDown", State::Follow, 20, false, false},
                    TeardownCase{"WhileSpeedingUp", State::BeforeOvertake, 5, false, false},
                    TeardownCase{"DuringAPausedOvertake", State::Overtake, 0, true, false},
                    TeardownCase{"ByDestroyingTheControllerWhileFrozen", State::OvertakeFinish, 0, false, true}),
    testing_support::CaseName{});

}  // namespace
