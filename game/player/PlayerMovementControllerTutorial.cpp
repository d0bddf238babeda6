#include "game/player/PlayerMovementControllerTutorial.h"

#include "engine/core/Time.h"
#include "engine/math/Interpolation.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PrefsKeys.h"
#include "game/flow/TutorialEvents.h"

namespace {

/// Time comes to a standstill behind the first car over this many real seconds.
constexpr float kSlowDownSeconds = 0.8f;
/// The first press brings time back to normal over this many real seconds.
constexpr float kSpeedUpSeconds = 0.3f;
constexpr float kFrozenTimeScale = 0.0f;
constexpr float kNormalTimeScale = 1.0f;

}  // namespace

void PlayerMovementControllerTutorial::Initialize(PlayerCar& playerCar, Level& level) {
    PlayerMovementController::Initialize(playerCar, level);
    _currentTutorialState = TutorialState::Follow;
    GameEvents::OnLevelFinished.Subscribe<&PlayerMovementControllerTutorial::OnLevelFinished>(this);
}

void PlayerMovementControllerTutorial::Deinitialize() {
    PlayerMovementController::Deinitialize();
    GameEvents::OnLevelFinished.Unsubscribe<&PlayerMovementControllerTutorial::OnLevelFinished>(this);
    StopChangeTimeScale();
    _currentTutorialState = TutorialState::None;
    GetTime().SetTimeScale(kNormalTimeScale);
}

void PlayerMovementControllerTutorial::OnLevelFinished(Level* /*level*/) {
    // Finishing the level counts, whether or not the player got through every step.
    GetScene().GetService<engine::Prefs>().SetInt(PrefsKeys::IS_TUTORIAL_COMPLETE, 1);
}

void PlayerMovementControllerTutorial::BreakInternal() {
    PlayerMovementController::BreakInternal();
    // A second Brake volume while time is already slowing must not start a ramp of its own: its
    // late completion would announce the stop twice and pull an overtake back to BeforeOvertake.
    const bool slowingDown = GetScene().GetRoutines().IsRunning(_changeTimeScaleCoroutine);
    if (_currentTutorialState == TutorialState::Follow && !slowingDown) {
        _changeTimeScaleCoroutine = StartRoutine(
            ChangeTimeScale(kFrozenTimeScale, kSlowDownSeconds, &PlayerMovementControllerTutorial::SlowDown_OnComplete));
    }
}

void PlayerMovementControllerTutorial::SlowDown_OnComplete() {
    _currentTutorialState = TutorialState::BeforeOvertake;
    TutorialEvents::OnBeforeOvertake.Raise();
}

void PlayerMovementControllerTutorial::GameScreen_OnActivityChanged(bool isAccelerate) {
    switch (_currentTutorialState) {
        case TutorialState::None:
        case TutorialState::Follow:
            return;
        case TutorialState::BeforeOvertake:
            if (!isAccelerate) return;
            PlayerMovementController::GameScreen_OnActivityChanged(true);
            _currentTutorialState = TutorialState::Overtake;
            TutorialEvents::OnOvertakeStarted.Raise();
            _changeTimeScaleCoroutine = StartRoutine(ChangeTimeScale(kNormalTimeScale, kSpeedUpSeconds, nullptr));
            return;
        case TutorialState::Overtake:
            // A finger lifted while time is still speeding up must freeze it all the same.
            StopChangeTimeScale();
            PlayerMovementController::GameScreen_OnActivityChanged(isAccelerate);
            SetOvertakePaused(!isAccelerate);
            return;
        case TutorialState::OvertakeFinish:
            PlayerMovementController::GameScreen_OnActivityChanged(isAccelerate);
            SetOvertakePaused(isAccelerate);
            return;
        case TutorialState::General:
            PlayerMovementController::GameScreen_OnActivityChanged(isAccelerate);
            return;
    }
}

void PlayerMovementControllerTutorial::SetOvertakePaused(bool paused) {
    if (paused) {
        TutorialEvents::OnOvertakePause.Raise();
        GetTime().SetTimeScale(kFrozenTimeScale);
    } else {
        TutorialEvents::OnOvertakeResume.Raise();
        GetTime().SetTimeScale(kNormalTimeScale);
    }
}

void PlayerMovementControllerTutorial::StopChangeTimeScale() {
    if (_changeTimeScaleCoroutine) StopRoutine(_changeTimeScaleCoroutine);
}

void PlayerMovementControllerTutorial::Update() {
    if (_isMoving) {
        if (_isAccelerated && !_isForceMoving && _currentTutorialState != TutorialState::Follow) {
            MoveTowardsOncomingLane();
        } else if (_offsetFactor <= 0.0f && !_isForceMoving) {
            DriveInSafeLane(false);
        } else if (_currentTutorialState != TutorialState::Overtake) {
            MoveTowardsSafeLane();
        }
        // Otherwise the overtake is paused (or the finish drives): the car holds its lane and speed.
        AdvanceAlongRoad();
    }

    if (_currentTutorialState == TutorialState::OvertakeFinish && _overtakeOffset == 0.0f) {
        _currentTutorialState = TutorialState::General;
        TutorialEvents::OnTutorialFinished.Raise();
    } else if (_currentTutorialState == TutorialState::Overtake && !_triggeredCar) {
        _currentTutorialState = TutorialState::OvertakeFinish;
        TutorialEvents::OnOvertakeFinished.Raise();
        // The first press's speed-up may still be running; left alone it would undo the freeze
        // later in this very frame.
        StopChangeTimeScale();
        GetTime().SetTimeScale(kFrozenTimeScale);
    }
}

engine::Routine PlayerMovementControllerTutorial::ChangeTimeScale(float target, float duration, Completion onComplete) {
    engine::Time& time = GetTime();
    const float start = time.TimeScale();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        time.SetTimeScale(engine::Lerp(start, target, elapsed / duration));
        elapsed += time.UnscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    time.SetTimeScale(target);
    if (onComplete) (this->*onComplete)();
}
