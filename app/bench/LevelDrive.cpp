/*
 * Plays one level without a person by feeding scripted input to a game session. The constructor
 * writes the saved progress, builds the session on that store and starts the script that leads
 * from the main screen to the moving car. RunFrame advances the session by one fixed step and
 * starts the overtaking script afresh whenever the current script has ended. Driving, Finished and
 * CarsAlive read the session's state between frames, which is how the benchmarks decide when to
 * measure and when to stop.
 */
#include "app/bench/LevelDrive.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunFailure.h"
#include "engine/store/Prefs.h"
#include "game/flow/PrefsKeys.h"
#include "game/traffic/TrafficController.h"

namespace app {
namespace {

constexpr double kWaitForDrivingSeconds = 30.0;

// Gives the position in the list counted from 0, and the first one if a name occurs twice. An
// unknown name is a failure, so the result is a valid index into the list.
int LevelIndexOf(const std::filesystem::path& contentDir, const std::string& level) {
    const std::filesystem::path gameFile = contentDir / "game.json";
    std::ifstream in(gameFile);
    if (!in) throw RunFailure{ExitCode::BadInput, gameFile.string() + ": cannot read the content's level list"};
    try {
        // A syntax error, a missing "levels" key and a list holding something other than strings
        // all throw JSON exceptions, so the one catch below covers them.
        const auto levels = nlohmann::json::parse(in).at("levels").get<std::vector<std::string>>();
        const auto found = std::find(levels.begin(), levels.end(), level);
        if (found != levels.end()) return static_cast<int>(found - levels.begin());
    } catch (const nlohmann::json::exception& error) {
        throw RunFailure{ExitCode::BadInput, gameFile.string() + ": cannot read the level list: " + error.what()};
    }
    throw RunFailure{ExitCode::BadInput,
                     "--level " + level + ": no such level in " + gameFile.string() + "; name one of its \"levels\""};
}

Script StartLevelScript() {
    WaitForStep toMain;
    toMain.screen = ScreenTypes::Main;
    WaitForStep toDriving;
    toDriving.state = LevelState::Move;
    toDriving.timeoutSeconds = kWaitForDrivingSeconds;
    return Script{"bench start", {{1, toMain}, {2, ClickStep{"TapToStartButton"}}, {3, toDriving}}};
}

// At a step of 1/60 s one round of 6.5 s takes about 390 frames.
Script OvertakesScript() {
    return Script{"bench overtakes",
                  {{1, PressStep{engine::Vector2(0.5f, 0.7f)}}, {2, WaitStep{6.0}}, {3, ReleaseStep{}}, {4, WaitStep{0.5}}}};
}

}  // namespace

LevelDrive::LevelDrive(const std::filesystem::path& contentDir, const std::string& levelName, double frameSeconds)
    : _frameSeconds(frameSeconds), _start(StartLevelScript()), _overtakes(OvertakesScript()) {
    // The level index and the tutorial flag have to be in the store before the session is created
    // on the same directory.
    PrepareStore(LevelIndexOf(contentDir, levelName));
    SessionOptions options;
    options.dataDir = _data.Path();
    options.contentDir = contentDir;
    // A fixed time in place of the machine's clock, so that runs do not differ by when they are
    // made.
    options.now = ParseLocalTime("2026-01-01T12:00:00");
    options.adsMode = sdk::AdsMode::Never;
    _session = std::make_unique<GameSession>(Undrawn(options), _errors);
    // The player works on the session's own pointer and focus, so it can only be made once the
    // session exists.
    _input.emplace(_start, _session->Pointer(), _session->Focus(), frameSeconds);
}

LevelDrive::~LevelDrive() = default;

void LevelDrive::RunFrame() {
    if (_input->Finished()) _input.emplace(_overtakes, _session->Pointer(), _session->Focus(), _frameSeconds);
    // Computed from the frame number and not summed up, so rounding errors do not build up over a
    // long level. With Frame() at 59 and a step of 1/60 s, elapsed is 1 s.
    const double elapsed = static_cast<double>(_session->Frame() + 1) * _frameSeconds;
    try {
        _session->RunFrame(elapsed, static_cast<float>(_frameSeconds), &*_input);
    } catch (const ScriptTimeout& timeout) {
        throw RunFailure{ExitCode::WaitTimedOut,
                         std::string("the level did not start: ") + timeout.what() + "\n" + _errors.str()};
    }
}

// The comparison relies on the order of LevelState. Testing for Move alone would leave a caller's
// loop running if the state had gone past it within one frame.
bool LevelDrive::Driving() const { return _session->Observer().State() >= LevelState::Move; }

bool LevelDrive::Finished() const { return _session->Observer().Tally().levelsFinished > 0; }

int LevelDrive::CarsAlive() {
    // The lookup is repeated on each call until it finds the controller, which is then kept for
    // later frames; until then the count is 0.
    if (!_traffic) {
        engine::GameObject* object = _session->Scene().Find("Traffic");
        _traffic = object ? object->GetComponent<TrafficController>() : nullptr;
    }
    if (!_traffic) return 0;
    const auto& created = _traffic->CreatedTraffic();
    return static_cast<int>(std::count_if(created.begin(), created.end(), [](const auto& car) { return bool(car); }));
}

void LevelDrive::PrepareStore(int levelIndex) {
    const std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(_data.Path() / "prefs.db");
    prefs->SetInt(PrefsKeys::LEVEL_INDEX, levelIndex);
    prefs->SetInt(PrefsKeys::IS_TUTORIAL_COMPLETE, 1);
}

}  // namespace app
