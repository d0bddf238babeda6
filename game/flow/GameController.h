#pragma once
// The spine of the game: starts it, builds a level attempt (player controller, level, player car)
// and tears it down and builds the next one on every restart.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Authoring.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SingletonComponent.h"

namespace engine {
class Template;
}

class Level;
class LevelsManager;
class PlayerCar;
class PlayerCarsController;
class PlayerController;
class RemoteConfigString;
class TrafficController;

/// A player controller template and the control type its PlayerController serves.
struct PlayerControllerTemplate {
    const engine::Template* prefab = nullptr;
    std::string controlType;
};

class GameController : public engine::SingletonComponent<GameController> {
    template <class, class> friend struct engine::Authoring;

public:
    /// Control type of the first-run tutorial, used until the tutorial has been completed.
    static inline const std::string kTutorialControlType{"tutorial"};
    /// Hold-to-overtake; also what the game falls back to when the remote control type names
    /// no controller template.
    static inline const std::string kTapControlType{"tap"};
    /// The car of the tutorial and tap controllers.
    static inline const std::string kTapCarId{"player_car_1"};
    /// The car of every other (swipe) control type.
    static inline const std::string kSwipeCarId{"player_car_1_swipe"};

    /// The current attempt's level; null before the first build.
    [[nodiscard]] ::Level* Level() const { return _level.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Starts the start routine on the first frame.
    void Start() override;

private:
    /// Target frame rate 60, one frame's wait, the upgrades registry, then the first build.
    engine::Routine StartGameCoroutine();
    /// Starts RestartCoroutine, unless the first build has not happened yet or a restart is
    /// already under way (either builds the attempt anyway).
    void OnLevelRestarted();
    /// Tears the attempt down, waits a frame, restores the time scale to 1 and builds again.
    engine::Routine RestartCoroutine();
    /// Builds the attempt and shows the main screen, or at launch the result screen of a reward
    /// left unclaimed when the game was last closed; stops with a logged error at the first
    /// missing template or field.
    void CreateGame(bool atLaunch);
    /// "tutorial" until the tutorial is complete, then the remote control type.
    [[nodiscard]] std::string WantedControlType() const;
    /// The template for `controlType`; when none serves it, the tap template, with a warning.
    /// Null (with an error) when neither exists.
    [[nodiscard]] const PlayerControllerTemplate* ChoosePlayerControllerTemplate(const std::string& controlType) const;
    [[nodiscard]] const PlayerControllerTemplate* FindPlayerControllerTemplate(const std::string& controlType) const;
    void ReportControlTypeOnFirstRun();
    /// The stored level index. A negative one names no level (a damaged store): it is warned
    /// about and stored as 0, so the level, its label, its traffic and every later reader agree
    /// on the first level.
    [[nodiscard]] int RepairedLevelIndex();

    engine::Ref<LevelsManager> _levelsManager;
    engine::Ref<PlayerCarsController> _playerCarsController;
    std::vector<PlayerControllerTemplate> _playerControllers;
    std::shared_ptr<const RemoteConfigString> _controlType;
    engine::Ref<TrafficController> _trafficController;

    engine::Ref<PlayerController> _playerController;
    engine::Ref<::Level> _level;
    engine::Ref<PlayerCar> _playerCar;
    engine::RoutineHandle _startGameCoroutine;
    engine::RoutineHandle _restartCoroutine;
};
