/*
 * Builds one run of the game and drives it frame by frame. The helpers turn each start-up problem
 * into an exception that stops the run, and the constructor chains them through its member
 * initialisers before it registers the services and builds the main scene. Each frame then stamps
 * the time, takes input, updates the ads, steps the scene or only its UI, and lets the observer
 * look at the outcome. The trace is shared by the session and its observers, and FinishTrace
 * closes it with the totals they counted.
 */
#include "app/GameSession.h"

#include <string>
#include <vector>

#include "app/AdsNetworkSettings.h"
#include "app/FrameInput.h"
#include "app/ContentFailure.h"
#include "app/LevelChoice.h"
#include "app/RemoteSettingsFile.h"
#include "app/RunFailure.h"
#include "authoring/MainScene.h"
#include "engine/content/ContentReport.h"
#include "engine/ui/UISystem.h"
#include "game/flow/StoredProgress.h"
#include "game/services/LocalClock.h"
#include "sdk/attribution/AttributionKey.h"

namespace app {
namespace {

// Without a file there are no values, and RunFrame then never completes a fetch.
std::optional<nlohmann::json> LoadRemoteSettingsIfGiven(const std::optional<std::filesystem::path>& file) {
    if (!file) return std::nullopt;
    return LoadRemoteSettings(*file);
}

// Returns null when no trace was asked for. An earlier trace at the same path is emptied here,
// even if a later start-up step fails.
std::unique_ptr<std::ofstream> OpenTrace(const std::optional<std::filesystem::path>& file) {
    if (!file) return nullptr;
    auto out = std::make_unique<std::ofstream>(*file, std::ios::binary | std::ios::trunc);
    if (!*out) {
        throw RunFailure{ExitCode::BadInput,
                         "cannot write the trace to '" + file->string() + "'; check that its folder exists and is writable"};
    }
    return out;
}

// The store with the player's progress, checked before play begins: a value the game would
// misread is reported rather than overwritten.
std::unique_ptr<engine::Prefs> OpenStore(const std::filesystem::path& file) {
    std::unique_ptr<engine::Prefs> prefs;
    try {
        // A locked store is caught apart from the other store errors because it has its own exit
        // code and a remedy the player can apply at once.
        prefs = engine::Prefs::Open(file);
    } catch (const engine::StoreLockedError& error) {
        throw RunFailure{ExitCode::StoreLocked, std::string(error.what()) + " (pass another one with --data-dir DIR)"};
    } catch (const engine::StoreError& error) {
        throw RunFailure{ExitCode::Failure, error.what()};
    }
    const std::vector<std::string> mistyped = StoredProgress::FindMistypedValues(*prefs);
    if (!mistyped.empty()) {
        std::string message = "prefs store '" + file.string() +
                              "' holds progress the game cannot read, so the game does not start (it would "
                              "overwrite it); correct these values or move the store aside:";
        // Each mistyped value goes on its own line, so all of them can be corrected in one go.
        for (const std::string& problem : mistyped) message += "\n  " + problem;
        throw RunFailure{ExitCode::Failure, message};
    }
    return prefs;
}

std::shared_ptr<const authoring::ContentLibrary> LoadGameContent(const std::filesystem::path& directory,
                                                                 authoring::ContentDrawing drawing) {
    engine::ContentReport report;
    std::shared_ptr<const authoring::ContentLibrary> content = authoring::LoadContent(directory, report, drawing);
    // Null content stops the run even when the report holds no error, since the session
    // dereferences the pointer unchecked.
    if (report.HasErrors() || !content) {
        throw ContentFailure("the content in '" + directory.string() +
                                 "' has problems, so the game does not start; fix these "
                                 "(passing-lane check-content lists them too)",
                             report);
    }
    return content;
}

// Merges nothing itself: the loader gets the content directory, the given settings and the mode,
// and any error it reports ends start-up before the ad SDK is constructed.
sdk::AdsSettings AdsSettingsFor(const SessionOptions& options) {
    engine::ContentReport report;
    sdk::AdsSettings settings =
        LoadAdsNetworkSettings(options.contentDir, options.adsSettings, options.adsMode, report);
    if (report.HasErrors()) {
        throw ContentFailure("the ad network's settings have problems, so the game does not start; fix these", report);
    }
    return settings;
}

// The install-attribution key of this installation, or none (attribution off). A key that is
// there but unusable stops the run rather than leaving attribution silently off.
std::optional<std::string> LoadInstallationAttributionKey(const std::filesystem::path& dataDirectory) {
    engine::ContentReport report;
    std::optional<std::string> key = sdk::LoadAttributionKey(dataDirectory, report);
    if (report.HasErrors()) {
        throw ContentFailure("the install-attribution key cannot be used, so the game does not start; fix it, or "
                             "remove it to run without attribution",
                             report);
    }
    return key;
}

}  // namespace

// Members are initialised in the order the header declares them. The remote settings and the trace
// file come first, so a bad path there fails before the data directory and store are opened. The
// clock must precede the analytics and attribution, whose record clocks point back to it, and the
// trace must precede the observers that write to it.
GameSession::GameSession(const SessionOptions& options, std::ostream& errors)
    : _options(options),
      _remoteValues(LoadRemoteSettingsIfGiven(options.remoteSettings)),
      _traceFile(OpenTrace(options.trace)),
      _dataDirectory(options.dataDir),
      _log(_dataDirectory.Path() / "passing-lane.log", errors),
      _prefs(OpenStore(_dataDirectory.Path() / "prefs.db")),
      _clock(options.now.value_or(CurrentLocalTime())),
      _ads(AdsSettingsFor(options), options.seed),
      _analytics(_dataDirectory.Path(), _clock.RecordClock(), sdk::MakeSessionId(options.seed)),
      _attribution(_dataDirectory.Path(), _clock.RecordClock()),
      _content(LoadGameContent(options.contentDir, options.drawing)),
      _scene(options.seed),
      _trace(_traceFile.get()),
      _observer(_scene, *_prefs, _trace),
      _sdkObserver(_ads, _analytics, _attribution, _trace),
      _pointer(_scene),
      _focus(_trace) {
    // The observer already follows the store, so this record has to come first for the trace to
    // open with it, ahead of any write made while choosing the level.
    _trace.Begin("start").Field("seed", options.seed).Field("content", options.contentDir.string()).End();
    // Done before the scene is built, so whatever it stores is in place when the game's objects
    // first read the store.
    if (options.level) StartAtLevel(*_content, options.contentDir, *options.level, *_prefs);
    _scene.ProvideService(*_prefs);
    _scene.ProvideService(_remoteSettings);
    // The explicit type registers the clock under the game's interface; deduction would register
    // it as HeadlessClock.
    _scene.ProvideService<::LocalClock>(_clock);
    _scene.ProvideService(_ads);
    _scene.ProvideService(_analytics);
    _scene.ProvideService(_attribution);
    _ads.Initialize();
    authoring::BuildMainScene(_scene, *_content,
                              authoring::MainSceneOptions{LoadInstallationAttributionKey(_dataDirectory.Path())});
    // Must follow BuildMainScene, which creates the objects the observer looks up.
    _observer.AttachToMainScene();
}

void GameSession::RunFrame(double elapsedSeconds, float deltaSeconds, FrameInput* input) {
    // Counted up first, so the first frame is number 1 and everything traced during a frame
    // carries that frame's number.
    ++_frame;
    _trace.SetFrame(_frame, elapsedSeconds);
    _clock.SetElapsedSeconds(elapsedSeconds);
    // The fetch completes once, in the first frame, when the scene and its services already exist.
    if (_frame == 1 && _remoteValues) _remoteSettings.CompleteFetch(*_remoteValues);
    if (input) input->Deliver(*this);
    _ads.Update(deltaSeconds);
    // Asked after the update, so an ad that starts or ends there decides this same frame.
    if (_ads.IsShowingAd()) {
        _scene.GetUI().DeliverInput();
    } else {
        _scene.Step(deltaSeconds);
    }
    _observer.Poll();
}

ExitCode GameSession::FinishTrace(ExitCode code, std::ostream& errors) {
    const RunTally& tally = _observer.Tally();
    _trace.Begin("summary")
        .Field("levels_finished", tally.levelsFinished)
        .Field("frames", _frame)
        .Field("overtakes", tally.overtakes)
        .Field("crashes", tally.crashes)
        .Field("ads_shown", _sdkObserver.AdsShown())
        .End();
    // A successful flush leaves the run's own code untouched.
    if (_trace.Flush()) return code;
    errors << "passing-lane: writing the trace to '" << _options.trace->string()
           << "' failed; check the free space and the permissions there\n";
    // An earlier failure wins: WaitTimedOut stays WaitTimedOut, and only Success turns into
    // Failure.
    return code == ExitCode::Success ? ExitCode::Failure : code;
}

}  // namespace app
