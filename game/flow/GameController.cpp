/*
 * Builds, tears down and rebuilds the level attempt that is being played. At launch a routine
 * waits one frame, initialises the upgrades and builds the first attempt; later each accepted
 * restart event starts a second routine that dismantles the old attempt, waits a frame and builds
 * anew. Both routines end in CreateGame, which makes the player controller, the level and the car
 * in that order and then connects them. The two routine handles decide whether a restart event is
 * accepted, and stored preferences decide the control type and level.
 */
#include "game/flow/GameController.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "game/flow/GUIManager.h"
#include "game/flow/GameEvents.h"
#include "game/flow/Level.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/PlayerCarsController.h"
#include "game/flow/PrefsKeys.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerController.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/UnclaimedResult.h"
#include "game/services/RemoteConfigString.h"
#include "game/traffic/TrafficController.h"

namespace {
constexpr int kTargetFrameRate = 60;
}  // namespace

void GameController::OnEnable() { GameEvents::OnLevelRestarted.Subscribe<&GameController::OnLevelRestarted>(this); }

void GameController::OnDisable() { GameEvents::OnLevelRestarted.Unsubscribe<&GameController::OnLevelRestarted>(this); }

// The handle is kept so that OnLevelRestarted can tell whether the first build is over.
void GameController::Start() { _startGameCoroutine = StartRoutine(StartGameCoroutine()); }

engine::Routine GameController::StartGameCoroutine() {
    GetTime().SetTargetFrameRate(kTargetFrameRate);
    co_await engine::NextFrame{};
    // Done only here, before the first build; restarts go straight to CreateGame and leave the
    // upgrades as they are.
    PlayerCarUpgradesController::Instance().Initialize();
    CreateGame(true);
}

void GameController::OnLevelRestarted() {
    const engine::RoutineScheduler& routines = GetScene().GetRoutines();
    // Until the start routine has built the first attempt there is nothing to rebuild, and a
    // pending restart builds the attempt anyway: either way a second build would be one too many.
    const bool firstBuildPending = !_startGameCoroutine || routines.IsRunning(_startGameCoroutine);
    // An ignored restart is dropped, not queued, so the event has to be raised again once the
    // running build is done.
    if (firstBuildPending || routines.IsRunning(_restartCoroutine)) return;
    _restartCoroutine = StartRoutine(RestartCoroutine());
}

engine::Routine GameController::RestartCoroutine() {
    // Level and controller are deinitialised while the car and level objects still exist. The
    // player controller's object is not destroyed here, because CreateGame reuses it. The null
    // checks cover a previous build that stopped early and left some of these unset.
    if (_level) _level->Deinitialize();
    if (_playerController) _playerController->Deinitialize();
    if (_trafficController) _trafficController->Clear();
    if (_playerCar) GetScene().Destroy(&_playerCar->GetGameObject());
    if (_level) GetScene().Destroy(&_level->GetGameObject());
    co_await engine::NextFrame{};
    // A restart out of a tutorial pause would otherwise build the next attempt frozen.
    GetTime().SetTimeScale(1.0f);
    CreateGame(false);
}

void GameController::CreateGame(bool atLaunch) {
    if (!_levelsManager || !_playerCarsController || !_trafficController || !_controlType) {
        engine::Log::Error(
            "GameController: cannot build a level attempt: the levels manager, the player cars controller, "
            "the traffic controller and the control type setting must all be set on the game controller");
        return;
    }

    // The controller outlives restarts, so a changed remote control type has no effect while a
    // non-tutorial controller exists. A tutorial controller is replaced on every build: once the
    // completion flag goes from 0 to 1, the next restart destroys it and picks the remote type
    // instead.
    if (!_playerController || _playerController->ControlType() == kTutorialControlType) {
        if (_playerController) GetScene().Destroy(&_playerController->GetGameObject());
        // Cleared before the lookup, so that a return just below leaves no reference to the
        // destroyed controller and the next restart tries again.
        _playerController.Reset();
        const PlayerControllerTemplate* chosen = ChoosePlayerControllerTemplate(WantedControlType());
        if (!chosen) return;
        _playerController = GetScene().Instantiate(*chosen->prefab).GetComponent<PlayerController>();
        if (!_playerController) {
            engine::Log::Error("GameController: player controller template \"" + chosen->prefab->Name() +
                               "\" has no PlayerController on its root object");
            return;
        }
    }

    ReportControlTypeOnFirstRun();

    _level = _levelsManager->CreateLevel(RepairedLevelIndex());
    if (!_level) return;

    const std::string& controlType = _playerController->ControlType();
    // The car follows the controller that was really created, not the type that was asked for: if
    // an unknown remote type fell back to the tap template, its "tap" controller gets the tap car.
    const bool drivesTapCar = controlType == kTapControlType || controlType == kTutorialControlType;
    _playerCar = _playerCarsController->CreatePlayerCar(drivesTapCar ? kTapCarId : kSwipeCarId);
    if (!_playerCar) return;

    // The player components (the level-state forwarder among them) must follow the level before
    // it sets its first state.
    _playerController->Initialize(*_playerCar, *_level);
    _level->Initialize(*_trafficController, *_playerController);
    if (atLaunch) {
        // Only looked up at launch, so a restart goes to the main screen. The pointer refers to a
        // local, which is enough because a screen copies what it needs during Show.
        if (const std::optional<ResultInfo> unclaimed = UnclaimedResult::Load(GetScene().GetService<engine::Prefs>())) {
            GUIManager::Instance().ShowScreen(ScreenTypes::Result, &*unclaimed);
            return;
        }
    }
    GUIManager::Instance().ShowScreen(ScreenTypes::Main);
}

std::string GameController::WantedControlType() const {
    const int tutorialComplete = GetScene().GetService<engine::Prefs>().GetInt(PrefsKeys::IS_TUTORIAL_COMPLETE, 0);
    // A missing flag reads as 0 and so means the tutorial; 1 or more counts as complete.
    return tutorialComplete <= 0 ? kTutorialControlType : _controlType->Value();
}

const PlayerControllerTemplate* GameController::ChoosePlayerControllerTemplate(const std::string& controlType) const {
    if (const PlayerControllerTemplate* found = FindPlayerControllerTemplate(controlType)) return found;
    if (const PlayerControllerTemplate* tap = FindPlayerControllerTemplate(kTapControlType)) {
        engine::Log::Warning("GameController: no player controller template serves control type " +
                             engine::Log::Quoted(controlType) + "; driving with \"" + kTapControlType + "\"");
        return tap;
    }
    engine::Log::Error("GameController: no player controller template serves control type " +
                       engine::Log::Quoted(controlType) + ", nor \"" + kTapControlType +
                       "\"; add one to the game controller's player controllers");
    return nullptr;
}

const PlayerControllerTemplate* GameController::FindPlayerControllerTemplate(const std::string& controlType) const {
    // With duplicate control types the first entry wins. The result points into
    // _playerControllers, so it must not be kept across a change to that list.
    const auto found = std::find_if(
        _playerControllers.begin(), _playerControllers.end(),
        [&controlType](const PlayerControllerTemplate& candidate) { return candidate.controlType == controlType; });
    return found == _playerControllers.end() ? nullptr : &*found;
}

void GameController::ReportControlTypeOnFirstRun() {
    engine::Prefs& prefs = GetScene().GetService<engine::Prefs>();
    // The stored key itself marks the first run as done. What is stored is the remote type, even
    // while the tutorial controller is driving.
    if (prefs.HasKey(PrefsKeys::CONTROL_TYPE)) return;
    const std::string& controlType = _controlType->Value();
    prefs.SetString(PrefsKeys::CONTROL_TYPE, controlType);
    GameEvents::OnControlTypeConfigured.Raise(controlType);
}

int GameController::RepairedLevelIndex() {
    engine::Prefs& prefs = GetScene().GetService<engine::Prefs>();
    const int levelIndex = prefs.GetInt(PrefsKeys::LEVEL_INDEX, 0);
    // There is no upper check: an index beyond the last level passes through and is wrapped by
    // LevelsManager. A stored -3 is replaced by 0.
    if (levelIndex >= 0) return levelIndex;
    engine::Log::Warning("GameController: the stored level index (\"" + PrefsKeys::LEVEL_INDEX + "\") is " +
                         std::to_string(levelIndex) +
                         ", which names no level; the store was damaged, so play starts over from the first level");
    prefs.SetInt(PrefsKeys::LEVEL_INDEX, 0);
    return 0;
}
