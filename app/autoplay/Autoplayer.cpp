#include "app/autoplay/Autoplayer.h"

#include <algorithm>

#include "app/GameSession.h"
#include "app/ScriptPointer.h"
#include "app/autoplay/ButtonNames.h"
#include "game/flow/GameController.h"
#include "game/player/GameScreen.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerMovementControllerSwipe.h"
#include "sdk/ads/AdScreen.h"

namespace app::autoplay {
namespace {

/// Where the finger holds: the middle of the play area, clear of the buttons.
constexpr engine::Vector2 kHoldPosition{0.5f, 0.7f};
/// A swipe, in pixels: well past the game's threshold in one move.
constexpr float kSwipePixels = 2.0f * PlayerMovementControllerSwipe::kSwipeThresholdPixels;
/// Time to take in a menu before pressing anything on it, at any skill (seconds).
constexpr float kReadingSeconds = 0.5f;
/// A rewarded video that does not come up in this long after asking is given up for the claim.
constexpr float kVideoPatienceSeconds = 2.0f;
/// How often a misjudging player's sense of time changes (seconds).
constexpr float kJudgementSeconds = 1.0f;

/// The ad's countdown while its reward is still to come.
constexpr std::string_view kRewardPendingPrefix = "Reward in";

/// The bot's generator: the run's seed, moved away from the game's own use of it.
std::uint64_t BotSeed(std::uint64_t runSeed) { return runSeed ^ 0xA5A5'5A5A'C3C3'3C3CULL; }

}  // namespace

Autoplayer::Autoplayer(const AutoplayOptions& options, std::uint64_t runSeed, float frameSeconds)
    : _options(options),
      _frameSeconds(frameSeconds),
      _random(BotSeed(runSeed)),
      _fingerHesitation(_random, std::clamp(options.skill, 0.0f, 1.0f)),
      _menuHesitation(_random, std::clamp(options.skill, 0.0f, 1.0f), kReadingSeconds),
      _rhythm(Caution{}.sightDistance, Caution{}.unseenSpeed) {
    _options.skill = std::clamp(options.skill, 0.0f, 1.0f);
    // A weaker player keeps less in hand.
    _caution.marginSeconds = 0.1f + 0.25f * _options.skill;
    _caution.landingRoom = 0.5f + 0.5f * _options.skill;
}

void Autoplayer::Deliver(GameSession& session) { RunFrame(session.Scene(), session.Pointer(), _frameSeconds); }

void Autoplayer::RunFrame(engine::Scene& scene, ScriptPointer& pointer, float frameSeconds) {
    _screenReader.Read(scene, _screen);
    FollowAttempt(_roadReader.Read(scene, _road));
    _rhythm.Observe(_road, frameSeconds);
    UpdateCaution(frameSeconds);
    if (_screen.ad) {
        UseAd(pointer, frameSeconds);
    } else if (_screen.claim || _screen.videoClaim) {
        UseResultScreen(pointer, frameSeconds);
    } else {
        _videoAsked = false;
        if (_screen.tapToStart) {
            UseMainScreen(pointer, frameSeconds);
        } else if (InTutorial()) {
            FollowTutorial(pointer, frameSeconds);
        } else if (_road.driving) {
            Drive(pointer, frameSeconds);
        } else {
            SetFinger(pointer, false, frameSeconds);
        }
    }
}

void Autoplayer::FollowAttempt(const Attempt& attempt) {
    if (attempt.level == _attempt.level && attempt.car == _attempt.car) return;
    _attempt = attempt;
    _rhythm.BeginAttempt();
    _judge.reset();
    if (attempt.car && attempt.car->MovementSettings()) {
        const bool timed = attempt.controlType == GameController::kTapControlType ||
                           attempt.controlType == GameController::kTutorialControlType;
        _judge.emplace(Handling(attempt.car->MovementSettings(),
                                timed ? Handling::Steering::Timed : Handling::Steering::Glide));
    }
    _swipedOut = false;
    _tutorialFingerSeen = false;
    _tutorialDone = false;
}

bool Autoplayer::InTutorial() const {
    return _attempt.controlType == GameController::kTutorialControlType && !_tutorialDone;
}

void Autoplayer::UpdateCaution(float seconds) {
    // A weaker player forgets that cars come out of the haze.
    _caution.sightDistance = _rhythm.SightDistance() * (1.0f + 2.0f * (1.0f - _options.skill));
    _caution.unseenSpeed = _rhythm.FastestSpeed();
    _caution.unseenAfterSeconds = _rhythm.SecondsUntilNextCar();
    _untilJudgementChanges -= seconds;
    if (_untilJudgementChanges > 0.0f) return;
    _untilJudgementChanges = kJudgementSeconds;
    // Times to meet are taken as longer than they are more often than as shorter.
    _caution.timeJudgement = 1.0f + (1.0f - _options.skill) * _random.Range(-0.1f, 0.6f);
}

void Autoplayer::UseAd(ScriptPointer& pointer, float seconds) {
    SetFinger(pointer, false, seconds);
    // A rewarded video closed before its end pays nothing: wait for the countdown to finish.
    if (!_screen.adCloseButton || _screen.adCountdown.starts_with(kRewardPendingPrefix)) return;
    Click(pointer, Intent::CloseAd, sdk::AdScreen::kCloseButtonName, seconds);
}

void Autoplayer::UseResultScreen(ScriptPointer& pointer, float seconds) {
    SetFinger(pointer, false, seconds);
    if (_options.watchRewardedVideos && _screen.videoClaim && !_videoAsked) {
        if (Click(pointer, Intent::VideoClaim, kVideoClaimButton, seconds)) {
            _videoAsked = true;
            _videoWaited = 0.0f;
        }
        return;
    }
    // Without a video, or when none came up, the plain claim.
    if (_videoAsked) {
        _videoWaited += seconds;
        if (_videoWaited < kVideoPatienceSeconds) return;
    }
    if (_screen.claim) Click(pointer, Intent::Claim, kClaimButton, seconds);
}

void Autoplayer::UseMainScreen(ScriptPointer& pointer, float seconds) {
    SetFinger(pointer, false, seconds);
    if (const UpgradeOffer* upgrade = CheapestAffordableUpgrade(_screen)) {
        Click(pointer, Intent::Upgrade, upgrade->button, seconds);
    } else {
        Click(pointer, Intent::Start, kTapToStartButton, seconds);
    }
}

void Autoplayer::FollowTutorial(ScriptPointer& pointer, float seconds) {
    // The prompt shows the finger animation until the tutorial is over; from then on, drive.
    if (_screen.tutorialFinger) {
        _tutorialFingerSeen = true;
    } else if (_tutorialFingerSeen) {
        _tutorialDone = true;
        Drive(pointer, seconds);
        return;
    }
    if (_screen.tutorialPrompt) SetFinger(pointer, _screen.tutorialMessage != GameScreen::kReleaseMessage, seconds);
}

void Autoplayer::Drive(ScriptPointer& pointer, float seconds) {
    if (!_judge) return;
    if (_judge->SteeringKind() == Handling::Steering::Timed) {
        SetFinger(pointer, _judge->WantsOncomingLane(_road, pointer.IsDown(), _caution), seconds);
        return;
    }
    // Swipe steering: the finger stays down for the whole drive and swipes pick the lane.
    if (!pointer.IsDown()) {
        SetFinger(pointer, true, seconds);
        return;
    }
    const bool out = _judge->WantsOncomingLane(_road, _swipedOut, _caution);
    if (out == _swipedOut) return;
    if (!_fingerHesitation.Ready(static_cast<int>(out ? Intent::SwipeOut : Intent::SwipeBack), seconds)) return;
    pointer.Drag({out ? -kSwipePixels : kSwipePixels, 0.0f});
    _swipedOut = out;
}

void Autoplayer::SetFinger(ScriptPointer& pointer, bool down, float seconds) {
    if (down == pointer.IsDown()) return;
    if (!_fingerHesitation.Ready(static_cast<int>(down ? Intent::Hold : Intent::Lift), seconds)) return;
    if (down) {
        pointer.Press(kHoldPosition);
    } else {
        pointer.Release();
    }
}

bool Autoplayer::Click(ScriptPointer& pointer, Intent intent, std::string_view button, float seconds) {
    if (!_menuHesitation.Ready(static_cast<int>(intent), seconds)) return false;
    pointer.Click(button);
    _menuHesitation.Reset();
    return true;
}

}  // namespace app::autoplay
