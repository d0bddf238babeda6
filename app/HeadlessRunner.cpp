#include "app/HeadlessRunner.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/DataDirectory.h"
#include "app/GameNames.h"
#include "app/GameObserver.h"
#include "app/LogFile.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptPointer.h"
#include "app/TraceWriter.h"
#include "authoring/ContentLibrary.h"
#include "authoring/MainScene.h"
#include "engine/content/ContentReport.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "engine/ui/UISystem.h"
#include "game/flow/PrefsKeys.h"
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

std::shared_ptr<const authoring::ContentLibrary> LoadGameContent(const std::filesystem::path& directory) {
    engine::ContentReport report;
    std::shared_ptr<const authoring::ContentLibrary> content = authoring::LoadContent(directory, report);
    if (report.HasErrors() || !content) {
        std::string problems = report.Format();
        if (!problems.empty() && problems.back() == '\n') problems.pop_back();
        throw RunFailure{ExitCode::BadInput, "the content in '" + directory.string() +
                                                 "' has problems, so the game does not start; fix these "
                                                 "(passing-lane check-content lists them too):\n" +
                                                 problems};
    }
    return content;
}

// One headless run, from opening the store to the last frame. The members are declared in the
// order they depend on one another, so they are torn down in the reverse: the observer lets go of
// the game before the scene goes, and the scene before the services and content it uses.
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
          _content(LoadGameContent(options.contentDir)),
          _scene(options.seed),
          _trace(_traceFile.get()),
          _observer(_scene, *_prefs, _trace),
          _pointer(_scene) {
        _trace.Begin("start").Field("seed", options.seed).Field("content", options.contentDir.string()).End();
        _scene.ProvideService(*_prefs);
        _scene.ProvideService(_remoteSettings);
        _scene.ProvideService(_clock);
        authoring::BuildMainScene(_scene, *_content);
        _observer.AttachToMainScene();
        if (_script) _player.emplace(*_script, _pointer, options.frameSeconds);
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
            << "  final state:        " << LevelStateName(_observer.Current().state) << " (screen "
            << ScreenTypeName(_observer.Current().screen) << ")\n"
            << "  stored level index: " << _prefs->GetInt(PrefsKeys::LEVEL_INDEX, 0) << '\n';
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
        if (_player) _player->RunDueSteps(_frame, _observer.Current());
        _scene.Step(static_cast<float>(_options.frameSeconds));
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
    LocalClock _clock;
    std::shared_ptr<const authoring::ContentLibrary> _content;
    engine::Scene _scene;
    TraceWriter _trace;
    GameObserver _observer;
    ScriptPointer _pointer;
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
