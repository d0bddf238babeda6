/*
 * Watches a session through its scene and observer and pairs each finished level with the upgrades
 * held when its drive began. Poll restarts its timer when the controller's level changes, takes
 * the upgrades at the first Move state, and then copies over new results, so the upgrades are in
 * place before a result needs them.
 */
#include "app/balance/LevelRecorder.h"

#include <vector>

#include "app/GameSession.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/flow/GameController.h"
#include "game/flow/Level.h"
#include "game/progression/IPlayerUpgrade.h"
#include "game/progression/PlayerCarUpgradesController.h"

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
    if (!_upgrades) _upgrades = scene.FindComponent<PlayerCarUpgradesController>();

    const Level* level = _gameController ? _gameController->Level() : nullptr;
    // A different level pointer marks a new attempt, including a change to or from no level.
    if (level != _level) {
        _level = level;
        _secondsInAttempt = 0.0;
        _drivingSeen = false;
    }
    if (_level && !_drivingSeen && session.Observer().State() == LevelState::Move) {
        _drivingSeen = true;
        TakeUpgrades();
    }
    const std::vector<LevelResult>& results = session.Observer().Results();
    // The number of levels already recorded is also the index of the next result to take, so no
    // result is taken twice.
    while (_levels.size() < results.size()) {
        _levels.push_back(PlayedLevel{results[_levels.size()], _upgradesOnArrival});
    }
}

void LevelRecorder::TakeUpgrades() {
    if (!_upgrades) return;
    for (const auto& upgrade : _upgrades->Upgrades()) {
        const int slot = UpgradeSlot(upgrade->UpgradeType());
        if (slot >= 0) _upgradesOnArrival[static_cast<std::size_t>(slot)] = upgrade->Level();
    }
}

}  // namespace app::balance
