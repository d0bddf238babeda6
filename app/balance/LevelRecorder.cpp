#include "app/balance/LevelRecorder.h"

#include <vector>

#include "app/GameSession.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/flow/GUIManager.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/progression/IPlayerUpgrade.h"
#include "game/progression/PlayerCarUpgradesController.h"
#include "game/progression/ResultScreen.h"

namespace app::balance {
namespace {

int UpgradeSlot(PlayerUpgradeType type) {
    switch (type) {
        case PlayerUpgradeType::Speed: return 0;
        case PlayerUpgradeType::Acceleration: return 1;
        case PlayerUpgradeType::Income: return 2;
        default: return -1;
    }
}

}  // namespace

void LevelRecorder::Poll(GameSession& session, double frameSeconds) {
    _secondsInAttempt += frameSeconds;
    engine::Scene& scene = session.Scene();
    if (!_gameController) _gameController = scene.FindComponent<GameController>();
    if (!_guiManager) _guiManager = scene.FindComponent<GUIManager>();
    if (!_upgrades) _upgrades = scene.FindComponent<PlayerCarUpgradesController>();

    const Level* level = _gameController ? _gameController->Level() : nullptr;
    if (level != _level) {
        _level = level;
        if (level) BeginAttempt(session.Observer());
    }
    if (_level && !_drivingSeen && session.Observer().State() == LevelState::Move) {
        _drivingSeen = true;
        TakeUpgrades();
    }
    const ScreenTypes screen = session.Observer().Screen();
    if (screen != _screen) {
        _screen = screen;
        if (screen == ScreenTypes::Result) RecordResult(session.Observer());
    }
}

void LevelRecorder::BeginAttempt(const GameObserver& observer) {
    _secondsInAttempt = 0.0;
    _tallyAtStart = observer.Tally();
    _current = PlayedLevel{};
    _current.level = _level->Id();
    _drivingSeen = false;
}

void LevelRecorder::TakeUpgrades() {
    if (!_upgrades) return;
    for (const auto& upgrade : _upgrades->Upgrades()) {
        const int slot = UpgradeSlot(upgrade->UpgradeType());
        if (slot >= 0) _current.upgradesOnArrival[static_cast<std::size_t>(slot)] = upgrade->Level();
    }
}

void LevelRecorder::RecordResult(const GameObserver& observer) {
    const auto* resultScreen = _guiManager ? dynamic_cast<const ResultScreen*>(_guiManager->ActiveScreen()) : nullptr;
    if (!resultScreen) return;
    const ResultInfo& info = resultScreen->ResultInfo();
    PlayedLevel played = _current;
    played.moveTime = info.MoveTime();
    const float averageSpeed = info.MoveTime() > 0.0f ? info.LevelDistance() / info.MoveTime() : 0.0f;
    played.speedFactor = info.MaxCarSpeed() > 0.0f ? averageSpeed / info.MaxCarSpeed() : 0.0f;
    played.tierIndex = resultScreen->TierIndex();
    played.reward = resultScreen->Reward();
    played.crashes = observer.Tally().crashes - _tallyAtStart.crashes;
    played.overtakes = observer.Tally().overtakes - _tallyAtStart.overtakes;
    _levels.push_back(std::move(played));
}

}  // namespace app::balance
