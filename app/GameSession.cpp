#include "app/GameSession.h"

#include <string>

#include "app/AdsNetworkSettings.h"
#include "app/FrameInput.h"
#include "app/LevelChoice.h"
#include "app/RunFailure.h"
#include "authoring/MainScene.h"
#include "engine/content/ContentReport.h"
#include "engine/ui/UISystem.h"
#include "game/services/LocalClock.h"
#include "sdk/attribution/AttributionKey.h"

namespace app {
namespace {

std::optional<nlohmann::json> LoadRemoteSettings(const std::optional<std::filesystem::path>& file) {
    if (!file) return std::nullopt;
    std::ifstream in(*file);
    if (!in) {
        throw RunFailure{ExitCode::BadInput,
                         file->string() + ": cannot read the remote settings; check that the file exists and is readable"};
    }
    nlohmann::json values;
    try {
        values = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& error) {
        throw RunFailure{ExitCode::BadInput, file->string() + ": malformed JSON: " + error.what()};
    }
    if (!values.is_object()) {
        throw RunFailure{ExitCode::BadInput, file->string() +
                                                 ": expected a JSON object of remote values, such as "
                                                 "{\"control_type\": \"tap\"}"};
    }
    return values;
}

std::unique_ptr<std::ofstream> OpenTrace(const std::optional<std::filesystem::path>& file) {
    if (!file) return nullptr;
    auto out = std::make_unique<std::ofstream>(*file, std::ios::binary | std::ios::trunc);
    if (!*out) {
        throw RunFailure{ExitCode::BadInput,
                         "cannot write the trace to '" + file->string() + "'; check that its folder exists and is writable"};
    }
    return out;
}

std::unique_ptr<engine::Prefs> OpenStore(const std::filesystem::path& file) {
    try {
        return engine::Prefs::Open(file);
    } catch (const engine::StoreLockedError& error) {
        throw RunFailure{ExitCode::StoreLocked, std::string(error.what()) + " (pass another one with --data-dir DIR)"};
    } catch (const engine::StoreError& error) {
        throw RunFailure{ExitCode::Failure, error.what()};
    }
}

// The report's problems, one a line, without the last line break.
std::string ProblemLines(const engine::ContentReport& report) {
    std::string problems = report.Format();
    if (!problems.empty() && problems.back() == '\n') problems.pop_back();
    return problems;
}

std::shared_ptr<const authoring::ContentLibrary> LoadGameContent(const std::filesystem::path& directory) {
    engine::ContentReport report;
    std::shared_ptr<const authoring::ContentLibrary> content = authoring::LoadContent(directory, report);
    if (report.HasErrors() || !content) {
        throw RunFailure{ExitCode::BadInput, "the content in '" + directory.string() +
                                                 "' has problems, so the game does not start; fix these "
                                                 "(passing-lane check-content lists them too):\n" +
                                                 ProblemLines(report)};
    }
    return content;
}

sdk::AdsSettings AdsSettingsFor(const SessionOptions& options) {
    engine::ContentReport report;
    sdk::AdsSettings settings =
        LoadAdsNetworkSettings(options.contentDir, options.adsSettings, options.adsMode, report);
    if (report.HasErrors()) {
        throw RunFailure{ExitCode::BadInput,
                         "the ad network's settings have problems, so the game does not start; fix these:\n" +
                             ProblemLines(report)};
    }
    return settings;
}

// The install-attribution key of this installation, or none (attribution off). A key that is
// there but unusable stops the run rather than leaving attribution silently off.
std::optional<std::string> LoadInstallationAttributionKey(const std::filesystem::path& dataDirectory) {
    engine::ContentReport report;
    std::optional<std::string> key = sdk::LoadAttributionKey(dataDirectory, report);
    if (report.HasErrors()) {
        throw RunFailure{ExitCode::BadInput,
                         "the install-attribution key cannot be used, so the game does not start; fix it, or "
                         "remove it to run without attribution:\n" +
                             ProblemLines(report)};
    }
    return key;
}

}  // namespace

GameSession::GameSession(const SessionOptions& options, std::ostream& errors)
    : _options(options),
      _remoteValues(LoadRemoteSettings(options.remoteSettings)),
      _traceFile(OpenTrace(options.trace)),
      _dataDirectory(options.dataDir),
      _log(_dataDirectory.Path() / "passing-lane.log", errors),
      _prefs(OpenStore(_dataDirectory.Path() / "prefs.db")),
      _clock(options.now.value_or(CurrentLocalTime())),
      _ads(AdsSettingsFor(options), options.seed),
      _analytics(_dataDirectory.Path(), _clock.RecordClock(), sdk::MakeSessionId(options.seed)),
      _attribution(_dataDirectory.Path(), _clock.RecordClock()),
      _content(LoadGameContent(options.contentDir)),
      _scene(options.seed),
      _trace(_traceFile.get()),
      _observer(_scene, *_prefs, _trace),
      _sdkObserver(_ads, _analytics, _attribution, _trace),
      _pointer(_scene),
      _focus(_trace) {
    _trace.Begin("start").Field("seed", options.seed).Field("content", options.contentDir.string()).End();
    if (options.level) StartAtLevel(*_content, options.contentDir, *options.level, *_prefs);
    _scene.ProvideService(*_prefs);
    _scene.ProvideService(_remoteSettings);
    _scene.ProvideService<::LocalClock>(_clock);
    _scene.ProvideService(_ads);
    _scene.ProvideService(_analytics);
    _scene.ProvideService(_attribution);
    _ads.Initialize();
    authoring::BuildMainScene(_scene, *_content,
                              authoring::MainSceneOptions{LoadInstallationAttributionKey(_dataDirectory.Path())});
    _observer.AttachToMainScene();
}

void GameSession::RunFrame(double elapsedSeconds, float deltaSeconds, FrameInput* input) {
    ++_frame;
    _trace.SetFrame(_frame, elapsedSeconds);
    _clock.SetElapsedSeconds(elapsedSeconds);
    if (_frame == 1 && _remoteValues) _remoteSettings.CompleteFetch(*_remoteValues);
    if (input) input->Deliver(*this);
    _ads.Update(deltaSeconds);
    if (_ads.IsShowingAd()) {
        _scene.GetUI().DeliverInput();
    } else {
        _scene.Step(deltaSeconds);
    }
    _observer.Poll();
}

bool GameSession::FinishTrace() {
    const RunTally& tally = _observer.Tally();
    _trace.Begin("summary")
        .Field("levels_finished", tally.levelsFinished)
        .Field("frames", _frame)
        .Field("overtakes", tally.overtakes)
        .Field("crashes", tally.crashes)
        .Field("ads_shown", _sdkObserver.AdsShown())
        .End();
    return _trace.Flush();
}

}  // namespace app
