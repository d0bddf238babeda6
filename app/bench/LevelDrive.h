#pragma once
// A drive through one level for the benchmarks: a session of the game on a fresh store that has
// the tutorial done and stands at the level, driven from the main screen into the level and then
// pulling out for six seconds and gliding back for half a second, again and again, so that
// spawns, overtakes and crashes all happen. No trace, no ads.

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/DataDirectory.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "engine/scene/Ref.h"

class TrafficController;

namespace app {

class LevelDrive {
public:
    /// Builds the session at level `levelName` of the content's play order (by file name).
    /// Throws RunFailure when there is no such level or the session cannot start.
    LevelDrive(const std::filesystem::path& contentDir, const std::string& levelName, double frameSeconds);
    ~LevelDrive();
    LevelDrive(const LevelDrive&) = delete;
    LevelDrive& operator=(const LevelDrive&) = delete;

    /// One frame of the drive. Throws RunFailure when the level does not start in time.
    void RunFrame();

    /// The car drives (or the level is already past that).
    [[nodiscard]] bool Driving() const;
    [[nodiscard]] bool Finished() const;
    [[nodiscard]] int CarsAlive();

private:
    void PrepareStore(int levelIndex);

    double _frameSeconds;
    DataDirectory _data{std::nullopt};
    std::ostringstream _errors;
    std::unique_ptr<GameSession> _session;
    const Script _start;
    const Script _overtakes;
    std::optional<ScriptPlayer> _input;
    engine::Ref<TrafficController> _traffic;
};

}  // namespace app
