#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/ApplicationFocus.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptPointer.h"
#include "app/TraceWriter.h"
#include "engine/scene/Scene.h"

namespace {

// A game that stays on the main screen and raises nothing; waits never look at it.
class IdleGame final : public app::ObservedGame {
public:
    LevelState State() const override { return LevelState::None; }
    ScreenTypes Screen() const override { return ScreenTypes::Main; }
    std::optional<std::int64_t> TimesRaised(std::string_view) const override { return std::nullopt; }
};

// Frames a one-step script waits before it finishes, at a fixed frame step.
std::int64_t FramesWaited(const app::ScriptAction& wait, double frameSeconds) {
    engine::Scene scene;
    app::ScriptPointer pointer(scene);
    app::TraceWriter trace(nullptr);
    app::ApplicationFocus focus(trace);
    const app::Script script{"wait.jsonl", {{1, wait}}};
    app::ScriptPlayer player(script, pointer, focus, frameSeconds);
    const IdleGame game;
    for (std::int64_t frame = 1; frame <= 1000; ++frame) {
        player.RunDueSteps(frame, game);
        if (player.Finished()) return frame - 1;
    }
    return -1;
}

TEST(ScriptPlayerTest, AWaitLastsTheWholeFramesThatCoverIt) {
    struct Case {
        double seconds;
        double frameSeconds;
        std::int64_t frames;
    };
    const Case cases[] = {
        {0.5, 1.0 / 60, 30},
        {0.51, 1.0 / 60, 31},        // a part of a frame takes the whole frame
        {4.15, 1.0 / 60, 249},       // 4.15 / (1/60) is 249.00000000000003 in doubles
        {1.1, 0.1, 11},              // and 1.1 / 0.1 is 11.000000000000002
        {2.0, 1.0 / 30, 60},
        {0.0, 1.0 / 60, 0},          // done in the frame it begins
        {0.5 + 1e-6, 1.0 / 60, 31},  // the rounding allowance is far below a frame
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramesWaited(app::WaitStep{c.seconds}, c.frameSeconds), c.frames)
            << c.seconds << " s at " << c.frameSeconds << " s a frame";
    }
}

TEST(ScriptPlayerTest, AWaitForTimesOutAfterTheSameWholeFrames) {
    app::WaitForStep waitFor;
    waitFor.screen = ScreenTypes::Result;
    waitFor.timeoutSeconds = 0.5;
    EXPECT_THROW(static_cast<void>(FramesWaited(waitFor, 1.0 / 60)), app::ScriptTimeout);
}

}  // namespace
