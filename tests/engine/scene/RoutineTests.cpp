/*
 * Checks when routines run: at once up to their first wait, then on later frames until they
 * finish, are stopped or lose their owner. Test routines stamp the scene's frame count whenever
 * they run, and the tests step the scene and compare the stamps with the expected frames. Timed
 * waits are measured in scaled time, in scenes of their own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Does nothing itself; a routine just needs a component to belong to.
class Owner : public Component {};

// One run of a routine. The defaulted equality lets whole histories be compared at once.
struct Stamp {
    std::int64_t frame;
    std::string what;
    friend bool operator==(const Stamp&, const Stamp&) = default;
};

class RoutineTest : public ::testing::Test {
protected:
    Owner& MakeOwner() { return scene.CreateObject("owner").AddComponent<Owner>(); }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) scene.Step(1.0f / 60);
    }
    // Takes the string by value, because the coroutine goes on using it after the caller's
    // argument is gone.
    Routine Record(std::string what, int steps) {
        for (int i = 0; i < steps; ++i) {
            stamps.push_back({scene.GetTime().FrameCount(), what});
            co_await NextFrame{};
        }
    }
    Routine WaitThenStamp(float seconds) {
        co_await WaitSeconds{seconds};
        stamps.push_back({scene.GetTime().FrameCount(), "waited"});
    }

    Scene scene;
    std::vector<Stamp> stamps;
};

TEST_F(RoutineTest, FirstStepRunsAtOnceAndLaterStepsOncePerFrameInStartOrder) {
    Owner& owner = MakeOwner();
    owner.StartRoutine(Record("a", 3));
    owner.StartRoutine(Record("b", 2));
    // Stamped with frame 0, before any step, so StartRoutine itself ran both up to their first
    // wait.
    EXPECT_EQ(stamps, (std::vector<Stamp>{{0, "a"}, {0, "b"}}));
    RunFrames(3);
    EXPECT_EQ(stamps, (std::vector<Stamp>{{0, "a"}, {0, "b"}, {1, "a"}, {1, "b"}, {2, "a"}}));
    // The third frame adds no stamp: "a" resumes there only to leave its loop and end.
    EXPECT_EQ(scene.GetRoutines().RunningCount(), 0u);
}

TEST(RoutineTiming, WaitSecondsCountsScaledTime) {
    struct Case {
        float timeScale;
        float seconds;
        std::int64_t expectedFrame;  // -1: never within the run
    };
    // At half speed 1 s takes 120 frames, at scale 0 no time passes at all, and a wait of 0 s
    // still lasts until the next frame.
    const Case cases[] = {{1.0f, 1.0f, 60}, {0.5f, 1.0f, 120}, {0.0f, 0.1f, -1}, {1.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        Scene own;
        std::vector<std::int64_t> resumedAt;
        // The captures live in the lambda object, not in the coroutine, so the lambda must stay
        // alive while the scene steps. The parameter is copied into the coroutine.
        auto routine = [&](float seconds) -> Routine {
            co_await WaitSeconds{seconds};
            resumedAt.push_back(own.GetTime().FrameCount());
        };
        own.GetTime().SetTimeScale(c.timeScale);
        own.CreateObject().AddComponent<Owner>().StartRoutine(routine(c.seconds));
        for (int i = 0; i < 200; ++i) own.Step(1.0f / 60);
        if (c.expectedFrame < 0) {
            EXPECT_TRUE(resumedAt.empty()) << "scale " << c.timeScale;
        } else {
            EXPECT_EQ(resumedAt, std::vector<std::int64_t>{c.expectedFrame}) << "scale " << c.timeScale;
        }
    }
}

TEST(RoutineTiming, WaitSecondsAllowsForTheRoundingOfFloatStepsAndNoMore) {
    // 50 float steps of 1/50 s sum to just under 1 s (0.99999998).
    struct Case {
        float seconds;
        std::int64_t expectedFrame;
    };
    // The allowance must cover the 0.00000002 s missing after 50 steps but not 0.0001 s, so the
    // second wait takes one step more.
    const Case cases[] = {{1.0f, 50}, {1.0001f, 51}};
    for (const Case& c : cases) {
        Scene own;
        std::vector<std::int64_t> resumedAt;
        auto routine = [&](float seconds) -> Routine {
            co_await WaitSeconds{seconds};
            resumedAt.push_back(own.GetTime().FrameCount());
        };
        own.CreateObject().AddComponent<Owner>().StartRoutine(routine(c.seconds));
        for (int i = 0; i < 60; ++i) own.Step(1.0f / 50);
        EXPECT_EQ(resumedAt, std::vector<std::int64_t>{c.expectedFrame}) << c.seconds << " s";
    }
}

TEST_F(RoutineTest, StopOneAndStopAll) {
    Owner& owner = MakeOwner();
    const RoutineHandle a = owner.StartRoutine(Record("a", 10));
    owner.StartRoutine(Record("b", 10));
    RunFrames(1);
    owner.StopRoutine(a);
    EXPECT_FALSE(scene.GetRoutines().IsRunning(a));
    RunFrames(1);
    owner.StopAllRoutines();
    RunFrames(2);
    // "a" has no stamp for frame 2 and "b" none after it, which places each stop between two
    // frames.
    EXPECT_EQ(stamps, (std::vector<Stamp>{{0, "a"}, {0, "b"}, {1, "a"}, {1, "b"}, {2, "b"}}));
    owner.StopRoutine(a);  // stopping an ended routine is harmless
}

TEST_F(RoutineTest, RoutineCanStopItselfFromInside) {
    Owner& owner = MakeOwner();
    auto selfStopping = [&]() -> Routine {
        stamps.push_back({0, "before"});
        // Called from the routine's first step, while StartRoutine has not yet returned. The code
        // runs on to the co_await and is not resumed from there.
        owner.StopAllRoutines();
        co_await NextFrame{};
        stamps.push_back({0, "after"});
    };
    owner.StartRoutine(selfStopping());
    RunFrames(2);
    EXPECT_EQ(stamps, (std::vector<Stamp>{{0, "before"}}));
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnerDeactivatedOrDestroyed) {
    Owner& deactivated = MakeOwner();
    Owner& destroyed = MakeOwner();
    Owner& disabledOnly = MakeOwner();
    deactivated.StartRoutine(Record("deactivated", 10));
    destroyed.StartRoutine(Record("destroyed", 10));
    disabledOnly.StartRoutine(Record("disabled", 2));
    // Drops the stamps of frame 0, one for each routine.
    stamps.clear();

    deactivated.GetGameObject().SetActive(false);
    scene.Destroy(&destroyed.GetGameObject());
    disabledOnly.SetEnabled(false);  // a disabled component keeps its routines
    RunFrames(3);
    // "disabled" had two steps, one of them on frame 0, so a single stamp is left for it.
    EXPECT_EQ(stamps, (std::vector<Stamp>{{1, "destroyed"}, {1, "disabled"}}))
        << "the destroyed owner's routine still steps in its last frame";

    deactivated.GetGameObject().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(stamps.size(), 2u) << "reactivation does not revive ended routines";
}

}  // namespace
