#pragma once
// Watches the game from outside and writes what it sees to the trace: level states, screens,
// labels, store writes, the time scale, the game's events, each level attempt and the result of
// each finish. A script's wait_for looks at the game through it. The game holds no trace code;
// this follows its public events and polls the current level attempt after every frame to follow
// the objects each attempt brings.

#include <memory>
#include <string>
#include <vector>

#include "app/FollowedEvent.h"
#include "app/ObservedGame.h"
#include "engine/scene/Ref.h"
#include "engine/store/Prefs.h"
#include "game/flow/Level.h"
#include "game/player/PlayerClearTrafficController.h"
#include "game/player/PlayerComboController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"

namespace engine {
class Scene;
class Text;
}  // namespace engine

class GameController;
class GUIManager;
class PlayerCar;
class ResultScreen;
class TrafficCar;

namespace app {

class EventTapBase;
class TraceWriter;

/// Counts over a whole run.
struct RunTally {
    int levelsFinished = 0;
    int overtakes = 0;
    int crashes = 0;
};

/// One finished level as its result screen showed it.
struct LevelResult {
    std::string level;
    /// Seconds of scaled time spent driving.
    float moveTime = 0.0f;
    /// The nominal length of the drive over its time, units per second.
    float averageSpeed = 0.0f;
    /// Average speed over the car's top speed, which the tiers are judged by.
    float speedFactor = 0.0f;
    /// Counted from 0; −1 when the drive met no tier's threshold.
    int tierIndex = -1;
    int reward = 0;
    /// In this level attempt.
    int crashes = 0;
    int overtakes = 0;
};

class GameObserver final : public ObservedGame {
public:
    /// Follows the store, the time scale, the labels and every static event of the game from now on.
    /// The scene, the store and the trace must outlive the observer.
    GameObserver(engine::Scene& scene, engine::Prefs& prefs, TraceWriter& trace);
    GameObserver(const GameObserver&) = delete;
    GameObserver& operator=(const GameObserver&) = delete;
    ~GameObserver();

    /// Finds the game controller and the screen manager; call once the main scene is built.
    void AttachToMainScene();
    /// After every frame: follows a new level attempt and records a change of screen.
    void Poll();

    [[nodiscard]] LevelState State() const override { return _state; }
    [[nodiscard]] ScreenTypes Screen() const override { return _screen; }
    /// Counts the static events of the game (those of GameEvents, TutorialEvents, the screens and
    /// the advertising manager).
    [[nodiscard]] std::optional<std::int64_t> TimesRaised(std::string_view eventName) const override;
    [[nodiscard]] const RunTally& Tally() const { return _tally; }
    /// Every level finished so far, in order.
    [[nodiscard]] const std::vector<LevelResult>& Results() const { return _results; }

private:
    void TapStaticEvents();
    /// The new attempt's level, control type and car.
    void RecordAttempt(const Level& level);
    void RecordState(LevelState state);
    void RecordScreen(ScreenTypes screen);
    void RecordResult(const ResultScreen& resultScreen);
    void FollowLevel(Level* level);
    void FollowPlayerController(PlayerController* controller);

    void Prefs_OnWritten(const std::string& key, const engine::PrefValue& value);
    void Time_OnTimeScaleChanged(float timeScale);
    void UI_OnTextChanged(engine::Text& text);
    void GameEvents_OnLevelFinished(Level* level);
    void Level_OnCurrentStateChanged(LevelState state);
    void Movement_OnCrashed(PlayerCar* playerCar, TrafficCar* trafficCar);
    void ClearTraffic_OnCleared(TrafficCar* trafficCar);
    void Combo_OnCurrentComboChanged(int combo);

    engine::Scene& _scene;
    engine::Prefs& _prefs;
    TraceWriter& _trace;
    std::vector<std::unique_ptr<EventTapBase>> _staticTaps;
    engine::Ref<GameController> _gameController;
    engine::Ref<GUIManager> _guiManager;
    engine::Ref<PlayerController> _playerController;

    FollowedEvent<Level, &Level::OnCurrentStateChanged, GameObserver, &GameObserver::Level_OnCurrentStateChanged> _level{*this};
    FollowedEvent<PlayerMovementController, &PlayerMovementController::OnCrashed, GameObserver,
                  &GameObserver::Movement_OnCrashed>
        _movement{*this};
    FollowedEvent<PlayerClearTrafficController, &PlayerClearTrafficController::OnCleared, GameObserver,
                  &GameObserver::ClearTraffic_OnCleared>
        _clearTraffic{*this};
    FollowedEvent<PlayerComboController, &PlayerComboController::OnCurrentComboChanged, GameObserver,
                  &GameObserver::Combo_OnCurrentComboChanged>
        _combo{*this};

    LevelState _state = LevelState::None;
    ScreenTypes _screen = ScreenTypes::None;
    RunTally _tally;
    /// The tally when the current attempt began, for the counts of one level.
    RunTally _attemptStart;
    std::string _attemptLevel;
    std::vector<LevelResult> _results;
};

}  // namespace app
