#pragma once
// The movement model of the first-run tutorial. It drives like the ordinary one but walks the
// player through one overtake: the finger is ignored until the car meets the first Brake volume,
// where time slows to a standstill and the player is asked to hold; holding resumes time and
// pulls out, lifting early freezes time again; once the followed car is gone time freezes until
// the finger lifts, and back in the safe lane the tutorial is over. Finishing the level stores
// the tutorial as complete.

#include <cstdint>

#include "engine/scene/Routine.h"
#include "game/player/PlayerMovementController.h"

class PlayerMovementControllerTutorial : public PlayerMovementController {
public:
    enum class TutorialState : std::int32_t {
        /// Not initialised: nothing reacts.
        None = 0,
        /// Driving in the safe lane; the finger is ignored.
        Follow = 1,
        /// Time stopped behind the first car; waiting for the finger to go down.
        BeforeOvertake = 2,
        /// Overtaking with the finger down; lifting it freezes time.
        Overtake = 3,
        /// The overtaken car is gone; waiting for the finger to lift.
        OvertakeFinish = 4,
        /// Tutorial done; the finger works as usual.
        General = 5,
    };

    /// The base placement, then the tutorial starts over in Follow.
    void Initialize(PlayerCar& playerCar, Level& level) override;
    /// The base release; also ends a time-scale ramp under way, sets the time scale back to 1 and
    /// leaves the tutorial in None, so an attempt torn down mid-tutorial leaves time running and
    /// raises nothing more.
    void Deinitialize() override;

    [[nodiscard]] TutorialState CurrentTutorialState() const { return _currentTutorialState; }

protected:
    /// The base lane branches, gated by the tutorial's state, then the state's own every-frame
    /// checks (back in the safe lane; the followed car gone).
    void Update() override;
    /// In Follow: time slows to 0 over 0.8 s of real time, then BeforeOvertake.
    void BreakInternal() override;
    /// The finger, as the tutorial's state allows it.
    void GameScreen_OnActivityChanged(bool isAccelerate) override;

private:
    using Completion = void (PlayerMovementControllerTutorial::*)();

    void OnLevelFinished(Level* level);
    /// Ramps the global time scale linearly from its current value to `target` over `duration`
    /// seconds of real time (so it runs while the scale is 0), then calls `onComplete` if given.
    engine::Routine ChangeTimeScale(float target, float duration, Completion onComplete);
    void SlowDown_OnComplete();
    /// Ends the running time-scale ramp, if any. The only routine this class starts; the daze
    /// after a crash runs on with its own timing.
    void StopChangeTimeScale();
    /// Raises OnOvertakePause and freezes time, or raises OnOvertakeResume and resumes it.
    void SetOvertakePaused(bool paused);

    TutorialState _currentTutorialState = TutorialState::None;
    /// The time-scale ramp under way, if any; at most one runs at a time.
    engine::RoutineHandle _changeTimeScaleCoroutine;
};
