/*
 * Writes what the running game does to the trace and gathers a result for each finished attempt.
 * Static events are followed by taps for the observer's whole life, while the level, the player's
 * components and the shown screen come and go, so Poll looks for them again each time. Poll finds
 * a level or screen only after AttachToMainScene has looked up the controllers. Crashes and
 * overtakes add to one running tally; an attempt notes the tally at its start, and its result is
 * the difference.
 */
#include "app/GameObserver.h"

#include <string_view>
#include <type_traits>
#include <variant>

#include "app/EventTap.h"
#include "app/GameNames.h"
#include "app/SceneSearch.h"
#include "app/TraceWriter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GUIManager.h"
#include "game/flow/GUIScreen.h"
#include "game/flow/GameController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/MainScreen.h"
#include "game/flow/TutorialEvents.h"
#include "game/player/GameScreen.h"
#include "game/player/PlayerCar.h"
#include "game/progression/IPlayerUpgrade.h"
#include "game/progression/ResultScreen.h"
#include "game/services/AdvertisingManager.h"
#include "game/traffic/TrafficCar.h"

namespace app {
namespace {

// std::type_identity_t keeps the payload out of template deduction, so Args come from the event
// alone and a lambda without captures, or the default null, converts to the function pointer.
template <class... Args>
void AddTap(std::vector<std::unique_ptr<EventTapBase>>& taps, engine::Event<Args...>& event, std::string_view name,
            TraceWriter& trace, std::type_identity_t<void (*)(TraceWriter&, Args...)> payload = nullptr) {
    taps.push_back(std::make_unique<EventTap<Args...>>(event, name, trace, payload));
}

void WriteLevel(TraceWriter& trace, Level* level) {
    // A null level still writes the field, with empty text, so the record keeps its shape.
    trace.Field("level", level ? std::string_view{level->Id()} : std::string_view{});
}

void WritePointer(TraceWriter& trace, const engine::PointerEventData& pointer) {
    trace.Field("pointer", pointer.pointerId).Field("position", pointer.position);
}

}  // namespace

// OnLevelFinished gets two listeners: the handler subscribed here counts it for the tally, and its
// tap writes the record.
GameObserver::GameObserver(engine::Scene& scene, engine::Prefs& prefs, TraceWriter& trace)
    : _scene(scene), _prefs(prefs), _trace(trace) {
    _prefs.OnWritten.Subscribe<&GameObserver::Prefs_OnWritten>(this);
    _scene.GetTime().OnTimeScaleChanged.Subscribe<&GameObserver::Time_OnTimeScaleChanged>(this);
    _scene.GetUI().OnTextChanged.Subscribe<&GameObserver::UI_OnTextChanged>(this);
    GameEvents::OnLevelFinished.Subscribe<&GameObserver::GameEvents_OnLevelFinished>(this);
    TapStaticEvents();
}

// Mirrors the constructor's four subscriptions; each tap unsubscribes itself in its own
// destructor. The prefs and the scene are reached through references here, so both must outlive
// the observer.
GameObserver::~GameObserver() {
    _prefs.OnWritten.Unsubscribe<&GameObserver::Prefs_OnWritten>(this);
    _scene.GetTime().OnTimeScaleChanged.Unsubscribe<&GameObserver::Time_OnTimeScaleChanged>(this);
    _scene.GetUI().OnTextChanged.Unsubscribe<&GameObserver::UI_OnTextChanged>(this);
    GameEvents::OnLevelFinished.Unsubscribe<&GameObserver::GameEvents_OnLevelFinished>(this);
}

// A tap keeps only a view of its name, so the names must be string literals or live as long as the
// taps. TimesRaised finds events by these exact spellings.
void GameObserver::TapStaticEvents() {
    auto& taps = _staticTaps;
    AddTap(taps, GameEvents::OnGameStopped, "GameEvents.OnGameStopped", _trace);
    AddTap(taps, GameEvents::OnLevelFinished, "GameEvents.OnLevelFinished", _trace, WriteLevel);
    AddTap(taps, GameEvents::OnLevelRestarted, "GameEvents.OnLevelRestarted", _trace);
    AddTap(taps, GameEvents::OnLevelStarted, "GameEvents.OnLevelStarted", _trace, WriteLevel);
    AddTap(taps, GameEvents::OnSoftCurrencyChanged, "GameEvents.OnSoftCurrencyChanged", _trace,
           [](TraceWriter& trace, int balance) { trace.Field("balance", balance); });
    AddTap(taps, GameEvents::OnUpgradeDone, "GameEvents.OnUpgradeDone", _trace,
           [](TraceWriter& trace, IPlayerUpgrade* upgrade) {
               // Without an upgrade the record holds just the event's name, as the open record is
               // ended by the tap.
               if (!upgrade) return;
               trace.Field("upgrade", PlayerUpgradeTypeName(upgrade->UpgradeType())).Field("level", upgrade->Level());
           });
    AddTap(taps, GameEvents::OnControlTypeConfigured, "GameEvents.OnControlTypeConfigured", _trace,
           [](TraceWriter& trace, const std::string& controlType) { trace.Field("control_type", controlType); });
    AddTap(taps, GameEvents::OnCarOvertaked, "GameEvents.OnCarOvertaked", _trace);
    AddTap(taps, GameEvents::OnCrashed, "GameEvents.OnCrashed", _trace);
    AddTap(taps, GameEvents::OnTutorialActivityChanged, "GameEvents.OnTutorialActivityChanged", _trace,
           [](TraceWriter& trace, bool show) { trace.Field("show", show); });

    AddTap(taps, TutorialEvents::OnOvertakeStarted, "TutorialEvents.OnOvertakeStarted", _trace);
    AddTap(taps, TutorialEvents::OnBeforeOvertake, "TutorialEvents.OnBeforeOvertake", _trace);
    AddTap(taps, TutorialEvents::OnOvertakePause, "TutorialEvents.OnOvertakePause", _trace);
    AddTap(taps, TutorialEvents::OnOvertakeResume, "TutorialEvents.OnOvertakeResume", _trace);
    AddTap(taps, TutorialEvents::OnOvertakeFinished, "TutorialEvents.OnOvertakeFinished", _trace);
    AddTap(taps, TutorialEvents::OnTutorialFinished, "TutorialEvents.OnTutorialFinished", _trace);

    using Advertising::AdvertisingManager;
    AddTap(taps, AdvertisingManager::OnTryShowInterstitial, "AdvertisingManager.OnTryShowInterstitial", _trace);
    AddTap(taps, AdvertisingManager::OnShowInterstitial, "AdvertisingManager.OnShowInterstitial", _trace);
    AddTap(taps, AdvertisingManager::OnTryShowRewarded, "AdvertisingManager.OnTryShowRewarded", _trace);
    AddTap(taps, AdvertisingManager::OnShowRewarded, "AdvertisingManager.OnShowRewarded", _trace);

    AddTap(taps, MainScreen::OnTapToStartClicked, "MainScreen.OnTapToStartClicked", _trace);

    AddTap(taps, GameScreen::OnActivityChanged, "GameScreen.OnActivityChanged", _trace,
           [](TraceWriter& trace, bool isDown) { trace.Field("down", isDown); });
    AddTap(taps, GameScreen::OnDragged, "GameScreen.OnDragged", _trace,
           [](TraceWriter& trace, const engine::PointerEventData& pointer) {
               WritePointer(trace, pointer);
               trace.Field("delta", pointer.delta);
           });
    AddTap(taps, GameScreen::OnPointerDowned, "GameScreen.OnPointerDowned", _trace, WritePointer);
}

// Zero means the event is tapped but has not been raised; nullopt means no tap has that name.
// Events of scene objects, such as PlayerMovementController.OnCrashed, have no tap here and give
// nullopt.
std::optional<std::int64_t> GameObserver::TimesRaised(std::string_view eventName) const {
    for (const auto& tap : _staticTaps) {
        if (tap->Name() == eventName) return tap->TimesRaised();
    }
    return std::nullopt;
}

void GameObserver::AttachToMainScene() {
    _gameController = _scene.FindComponent<GameController>();
    _guiManager = _scene.FindComponent<GUIManager>();
}

void GameObserver::Poll() {
    // The level goes first: a new attempt must have set _attemptLevel and _attemptStart before a
    // result is worked out further down in the same poll.
    FollowLevel(_gameController ? _gameController->Level() : nullptr);

    GUIScreen* shown = _guiManager ? _guiManager->ActiveScreen() : nullptr;
    const ScreenTypes screen = shown ? shown->ScreenType() : ScreenTypes::None;
    // Works on changes of screen type, so a result is recorded once, by the poll that first sees
    // the result screen, and not again while it stays up.
    if (screen == _screen) return;
    RecordScreen(screen);
    // The cast gives null for another kind of screen and for no screen at all, so neither records
    // a result.
    if (const auto* resultScreen = dynamic_cast<const ResultScreen*>(shown)) RecordResult(*resultScreen);
}

void GameObserver::RecordResult(const ResultScreen& resultScreen) {
    const ::ResultInfo& info = resultScreen.ResultInfo();
    LevelResult result;
    result.level = _attemptLevel;
    result.moveTime = info.MoveTime();
    // Both divisions are guarded, so a zero time or top speed gives 0 rather than infinity or NaN.
    // A distance of 300 in a time of 20 gives an average of 15, and with a top speed of 25 a
    // factor of 0.6.
    result.averageSpeed = info.MoveTime() > 0.0f ? info.LevelDistance() / info.MoveTime() : 0.0f;
    result.speedFactor = info.MaxCarSpeed() > 0.0f ? result.averageSpeed / info.MaxCarSpeed() : 0.0f;
    result.tierIndex = resultScreen.TierIndex();
    result.reward = resultScreen.Reward();
    // The tally is not reset between attempts: with 7 crashes now and 5 noted at the start, this
    // attempt had 2.
    result.crashes = _tally.crashes - _attemptStart.crashes;
    result.overtakes = _tally.overtakes - _attemptStart.overtakes;
    _trace.Begin("result")
        .Field("move_time", info.MoveTime())
        .Field("level_distance", info.LevelDistance())
        .Field("max_car_speed", info.MaxCarSpeed())
        .Field("level", result.level)
        .Field("tier", result.tierIndex)
        .Field("reward", result.reward)
        .End();
    // Moved only after the trace has read its fields, since the move may empty them.
    _results.push_back(std::move(result));
}

void GameObserver::FollowLevel(Level* level) {
    // Follow is true only when the level object changes, so an attempt is recorded once per
    // object. A change to null just stops following.
    if (_level.Follow(level) && level) {
        RecordAttempt(*level);
        // The level announces its first state while it is being built, before anyone outside can
        // follow it: take that state from the level itself.
        if (level->CurrentState() != _state) RecordState(level->CurrentState());
    }
    // Done on every poll, even for the same level, so a player controller that appears or is
    // replaced later is still picked up.
    FollowPlayerController(level ? level->PlayerController() : nullptr);
}

void GameObserver::FollowPlayerController(PlayerController* controller) {
    // The components are looked up only when the controller changes, not on every poll. A null
    // controller makes all three listeners let go.
    if (_playerController == controller) return;
    _playerController = controller;
    const engine::GameObject* object = controller ? &controller->GetGameObject() : nullptr;
    _movement.Follow(object ? object->GetComponent<PlayerMovementController>() : nullptr);
    _clearTraffic.Follow(object ? object->GetComponent<PlayerClearTrafficController>() : nullptr);
    _combo.Follow(object ? object->GetComponent<PlayerComboController>() : nullptr);
}

void GameObserver::RecordAttempt(const Level& level) {
    // Notes the counts so far; RecordResult subtracts them to get this attempt's own.
    _attemptStart = _tally;
    _attemptLevel = level.Id();
    const PlayerController* controller = level.PlayerController();
    // The car is searched for among the controller's object and its children. Without a controller
    // or a car, the fields below are written with empty text.
    const PlayerCar* car = controller ? controller->GetGameObject().GetComponentInChildren<PlayerCar>() : nullptr;
    _trace.Begin("attempt")
        .Field("level", level.Id())
        .Field("control_type", controller ? std::string_view{controller->ControlType()} : std::string_view{})
        .Field("car", car ? std::string_view{car->Id()} : std::string_view{})
        .End();
}

void GameObserver::RecordState(LevelState state) {
    // Kept so that FollowLevel can tell whether a new level's state has been recorded already.
    _state = state;
    _trace.Begin("state").Field("state", LevelStateName(state)).End();
}

void GameObserver::RecordScreen(ScreenTypes screen) {
    _screen = screen;
    _trace.Begin("screen").Field("screen", ScreenTypeName(screen)).End();
}

void GameObserver::Prefs_OnWritten(const std::string& key, const engine::PrefValue& value) {
    _trace.Begin("prefs").Field("key", key);
    // The visitor passes the value on as the type it holds, so TraceWriter needs a Field overload
    // that fits each alternative of PrefValue.
    std::visit([this](const auto& written) { _trace.Field("value", written); }, value);
    _trace.End();
}

void GameObserver::Time_OnTimeScaleChanged(float timeScale) {
    _trace.Begin("timescale").Field("value", timeScale).End();
}

void GameObserver::UI_OnTextChanged(engine::Text& text) {
    // Leaves early so that no object path is built for each label change while nothing is being
    // recorded.
    if (!_trace.Recording()) return;
    _trace.Begin("label")
        .Field("path", engine::UISystem::ObjectPath(text.GetGameObject()))
        .Field("text", text.GetText())
        .End();
}

// Only counts; the tap on the same event writes the trace record.
void GameObserver::GameEvents_OnLevelFinished(Level* /*level*/) { ++_tally.levelsFinished; }

void GameObserver::Level_OnCurrentStateChanged(LevelState state) { RecordState(state); }

// Writes by hand a record of the shape EventTap produces. A tap needs an event that outlives it,
// while this one belongs to a component that can vanish with its level.
void GameObserver::Movement_OnCrashed(PlayerCar* /*playerCar*/, TrafficCar* trafficCar) {
    ++_tally.crashes;
    _trace.Begin("event")
        .Field("name", "PlayerMovementController.OnCrashed")
        .Field("traffic_car", trafficCar ? std::string_view{trafficCar->Name()} : std::string_view{})
        .End();
}

void GameObserver::ClearTraffic_OnCleared(TrafficCar* trafficCar) {
    // Overtakes are counted from cleared traffic cars; GameEvents.OnCarOvertaked is traced but
    // does not touch the tally.
    ++_tally.overtakes;
    _trace.Begin("event")
        .Field("name", "PlayerClearTrafficController.OnCleared")
        .Field("traffic_car", trafficCar ? std::string_view{trafficCar->Name()} : std::string_view{})
        .End();
}

// Combo changes go to the trace alone and play no part in the attempt's result.
void GameObserver::Combo_OnCurrentComboChanged(int combo) {
    _trace.Begin("event").Field("name", "PlayerComboController.OnCurrentComboChanged").Field("combo", combo).End();
}

}  // namespace app
