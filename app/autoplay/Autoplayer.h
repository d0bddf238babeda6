#pragma once
// The autoplay player: plays the game through the same pointer as a script, frame by frame,
// from what the screen shows. It taps to start, follows the tutorial's prompts, holds to overtake
// when its LaneJudge sees a way out and back (or swipes, for the swipe control type), claims the
// reward (through the rewarded video when asked to), closes ads once that is allowed, and buys
// the cheapest upgrade it can afford on the main screen.
//
// Its own random draws (hesitation and misjudgement, for skills below 1) come from a generator
// seeded from the run's seed, so the game's random sequence is the same as without it, and the
// same seed and content give the same choices.

#include <cstdint>
#include <optional>

#include "app/FrameInput.h"
#include "app/autoplay/AutoplayOptions.h"
#include "app/autoplay/Hesitation.h"
#include "app/autoplay/LaneJudge.h"
#include "app/autoplay/OncomingRhythm.h"
#include "app/autoplay/RoadReader.h"
#include "app/autoplay/ScreenReader.h"
#include "engine/core/Random.h"

namespace engine {
class Scene;
}

namespace app {

class ScriptPointer;

namespace autoplay {

class Autoplayer final : public FrameInput {
public:
    /// `frameSeconds`: the real time each frame takes when the bot feeds a session.
    Autoplayer(const AutoplayOptions& options, std::uint64_t runSeed, float frameSeconds);

    /// RunFrame on the session's scene and pointer.
    void Deliver(GameSession& session) override;

    /// Looks at `scene` as it stands at the start of a frame and acts through `pointer`, whose
    /// input reaches the game in this frame. `frameSeconds`: real time since the last call.
    void RunFrame(engine::Scene& scene, ScriptPointer& pointer, float frameSeconds);

private:
    enum class Intent { Lift, Hold, SwipeOut, SwipeBack, Start, Upgrade, Claim, VideoClaim, CloseAd };

    void FollowAttempt(const Attempt& attempt);
    void UseAd(ScriptPointer& pointer, float seconds);
    void UseResultScreen(ScriptPointer& pointer, float seconds);
    void UseMainScreen(ScriptPointer& pointer, float seconds);
    void FollowTutorial(ScriptPointer& pointer, float seconds);
    void Drive(ScriptPointer& pointer, float seconds);
    /// Puts the finger down or lifts it, once the hesitation allows.
    void SetFinger(ScriptPointer& pointer, bool down, float seconds);
    /// Clicks the button named `button` once the hesitation for `intent` allows; true when it did.
    bool Click(ScriptPointer& pointer, Intent intent, std::string_view button, float seconds);
    /// The misjudged sense of time, and what the traffic seen so far says of cars still unseen.
    void UpdateCaution(float seconds);
    [[nodiscard]] bool InTutorial() const;

    AutoplayOptions _options;
    float _frameSeconds;
    engine::Random _random;
    Hesitation _fingerHesitation;
    Hesitation _menuHesitation;
    ScreenReader _screenReader;
    RoadReader _roadReader;
    ScreenView _screen;
    RoadView _road;
    OncomingRhythm _rhythm;
    Caution _caution;
    float _untilJudgementChanges = 0.0f;

    /// Per level attempt.
    Attempt _attempt;
    std::optional<LaneJudge> _judge;
    bool _swipedOut = false;
    bool _tutorialFingerSeen = false;
    bool _tutorialDone = false;
    /// The rewarded video was asked for on the result screen shown now.
    bool _videoAsked = false;
    float _videoWaited = 0.0f;
};

}  // namespace autoplay
}  // namespace app
