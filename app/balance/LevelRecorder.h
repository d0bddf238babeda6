#pragma once
// Follows a game session from outside, frame by frame, and records each level it finishes: the
// result the session observed, and the upgrades owned when its drive began (after any bought on
// the main screen before it).

#include <vector>

#include "app/balance/PlayedLevel.h"
#include "engine/scene/Ref.h"

class GameController;
class Level;
class PlayerCarUpgradesController;

namespace app {
class GameSession;
}

namespace app::balance {

class LevelRecorder {
public:
    /// After every frame of `session`, which took `frameSeconds` of real time.
    void Poll(GameSession& session, double frameSeconds);

    [[nodiscard]] const std::vector<PlayedLevel>& Levels() const { return _levels; }
    /// Real seconds since the current level attempt began (or since the run began).
    [[nodiscard]] double SecondsInAttempt() const { return _secondsInAttempt; }

private:
    /// The upgrades the car drives with: those owned when the drive begins.
    void TakeUpgrades();

    engine::Ref<GameController> _gameController;
    engine::Ref<PlayerCarUpgradesController> _upgrades;
    const Level* _level = nullptr;
    bool _drivingSeen = false;
    std::array<int, 3> _upgradesOnArrival{1, 1, 1};
    double _secondsInAttempt = 0.0;
    std::vector<PlayedLevel> _levels;
};

}  // namespace app::balance
