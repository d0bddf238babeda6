#include "app/HeadlessRunner.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AdsNetworkSettings.h"
#include "app/ApplicationFocus.h"
#include "app/DataDirectory.h"
#include "app/GameNames.h"
#include "app/GameObserver.h"
#include "app/HeadlessClock.h"
#include "app/LogFile.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptPointer.h"
#include "app/SdkObserver.h"
#include "app/TraceWriter.h"
#include "authoring/ContentLibrary.h"
#include "authoring/MainScene.h"
#include "engine/content/ContentReport.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UISystem.h"
#include "game/flow/PrefsKeys.h"
#include "game/services/LocalClock.h"
#include "sdk/ads/AdsSdk.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionKey.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/remote/RemoteSettingsService.h"

namespace app {
namespace {

// A run that cannot start or go on, with the exit code it ends with.
struct RunFailure {
    ExitCode code;
    std::string message;
};

void CheckOptions(const HeadlessOptions& options) {
    if (!(options.frameSeconds > 0.0 && options.frameSeconds <= HeadlessOptions::kMaxFrameSeconds)) {
        std::ostringstream message;
        message << "--dt " << options.frameSeconds
                << " is out of range; give a step above 0 and at most 1/15 s (the engine cuts longer frames)";
        throw RunFailure{ExitCode::BadInput, message.str()};
    }
    if (!options.script && !options.maxFrames && !options.levels) {
        throw RunFailure{ExitCode::BadInput, "nothing would end the run; give --script, --max-frames or --levels"};
    }
}

std::optional<Script> LoadOptionalScript(const std::optional<std::filesystem::path>& file) {
    if (!file) return std::nullopt;
    try {
        return LoadScript(*file);
    } catch (const ScriptError& error) {
        throw RunFailure{ExitCode::BadInput, error.what()};
    }
}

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

sdk::AdsSettings AdsSettingsFor(const HeadlessOptions& options) {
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

// One headless run, from opening the store to the last frame. The members are declared in the
// order they depend on one another, so they are torn down in the reverse: the observers let go of
// the game before the scene goes, and the scene before the services, SDKs and content it uses.
class HeadlessSession {
public:
    HeadlessSession(const HeadlessOptions& options, std::ostream& errors)
        : _options(options),
          _script(LoadOptionalScript(options.script)),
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
        if (_script) _player.emplace(*_script, _pointer, _focus, options.frameSeconds);
    }

    /// Runs frames until a stop condition holds; the trace ends with the summary.
    ExitCode Run(std::ostream& errors) {
        ExitCode code = ExitCode::Success;
        try {
            while (!ShouldStop()) RunFrame();
        } catch (const ScriptTimeout& timeout) {
            errors << "passing-lane: " << timeout.what() << '\n';
            code = ExitCode::WaitTimedOut;
        } catch (const ScriptError& error) {
            errors << "passing-lane: " << error.what() << '\n';
            code = ExitCode::BadInput;
        }
        const RunTally& tally = _observer.Tally();
        _trace.Begin("summary")
            .Field("levels_finished", tally.levelsFinished)
            .Field("frames", _frame)
            .Field("overtakes", tally.overtakes)
            .Field("crashes", tally.crashes)
            .Field("ads_shown", _sdkObserver.AdsShown())
            .End();
        if (!_trace.Flush()) {
            errors << "passing-lane: writing the trace to '" << _options.trace->string()
                   << "' failed; check the free space and the permissions there\n";
            if (code == ExitCode::Success) code = ExitCode::Failure;
        }
        return code;
    }

    void Report(std::ostream& out) const {
        const RunTally& tally = _observer.Tally();
        out << "Headless run: " << _frame << " frames (" << static_cast<double>(_frame) * _options.frameSeconds
            << " s)\n"
            << "  levels finished:    " << tally.levelsFinished << '\n'
            << "  overtakes:          " << tally.overtakes << '\n'
            << "  crashes:            " << tally.crashes << '\n'
            << "  ads shown:          " << _sdkObserver.AdsShown() << '\n'
            << "  final state:        " << LevelStateName(_observer.State()) << " (screen "
            << ScreenTypeName(_observer.Screen()) << ")\n"
            << "  stored level index: " << _prefs->GetInt(PrefsKeys::LEVEL_INDEX, 0) << '\n'
            << "  soft currency:      " << _prefs->GetInt(PrefsKeys::SOFT_CURRENCY, 0) << '\n';
    }

private:
    [[nodiscard]] bool ShouldStop() const {
        if (_options.maxFrames && _frame >= *_options.maxFrames) return true;
        if (_options.levels && _observer.Tally().levelsFinished >= *_options.levels) return true;
        return _player && _player->Finished();
    }

    void RunFrame() {
        ++_frame;
        // Stamped with the unscaled time the frame reaches: frame n ends at n steps.
        const double seconds = static_cast<double>(_frame) * _options.frameSeconds;
        _trace.SetFrame(_frame, seconds);
        _clock.SetElapsedSeconds(seconds);
        if (_frame == 1 && _remoteValues) _remoteSettings.CompleteFetch(*_remoteValues);
        if (_player) _player->RunDueSteps(_frame, _observer);
        const auto frameSeconds = static_cast<float>(_options.frameSeconds);
        _ads.Update(frameSeconds);
        // While an ad is up the game is paused (its time scale left alone): only the ad's screen
        // takes input.
        if (_ads.IsShowingAd()) {
            _scene.GetUI().DeliverInput();
        } else {
            _scene.Step(frameSeconds);
        }
        _observer.Poll();
    }

    const HeadlessOptions& _options;
    std::optional<Script> _script;
    std::optional<nlohmann::json> _remoteValues;
    std::unique_ptr<std::ofstream> _traceFile;
    DataDirectory _dataDirectory;
    LogFile _log;
    std::unique_ptr<engine::Prefs> _prefs;
    sdk::RemoteSettingsService _remoteSettings;
    HeadlessClock _clock;
    sdk::AdsSdk _ads;
    sdk::AnalyticsService _analytics;
    sdk::AttributionSdk _attribution;
    std::shared_ptr<const authoring::ContentLibrary> _content;
    engine::Scene _scene;
    TraceWriter _trace;
    GameObserver _observer;
    SdkObserver _sdkObserver;
    ScriptPointer _pointer;
    ApplicationFocus _focus;
    std::optional<ScriptPlayer> _player;
    std::int64_t _frame = 0;
};

}  // namespace

ExitCode RunHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& errors) {
    try {
        CheckOptions(options);
        HeadlessSession session(options, errors);
        const ExitCode code = session.Run(errors);
        if (options.report) session.Report(out);
        return code;
    } catch (const RunFailure& failure) {
        errors << "passing-lane: " << failure.message << '\n';
        return failure.code;
    } catch (const std::exception& error) {
        errors << "passing-lane: " << error.what() << '\n';
        return ExitCode::Failure;
    }
}

}  // namespace app
