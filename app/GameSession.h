#pragma once
// One run of the game, whichever way it is played: the data directory and its log and store, the
// service and SDK stand-ins, the content, the scene with the main scene built, and the observers
// that write the trace. A runner (headless loop, window, browser, benchmark) owns one session and
// calls RunFrame once a frame.
//
// The members are declared in the order they depend on one another, so they are torn down in the
// reverse: the observers let go of the game before the scene goes, and the scene before the
// services, SDKs and content it uses.

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/ApplicationFocus.h"
#include "app/DataDirectory.h"
#include "app/ExitCode.h"
#include "app/GameObserver.h"
#include "app/HeadlessClock.h"
#include "app/LogFile.h"
#include "app/ScriptPointer.h"
#include "app/SdkObserver.h"
#include "app/SessionOptions.h"
#include "app/TraceWriter.h"
#include "authoring/ContentLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/store/Prefs.h"
#include "sdk/ads/AdsSdk.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/AttributionSdk.h"
#include "sdk/remote/RemoteSettingsService.h"

namespace app {

class FrameInput;

class GameSession {
public:
    /// Opens the store, loads the content and builds the main scene. Throws RunFailure saying what
    /// is wrong and what to do when the run cannot start.
    GameSession(const SessionOptions& options, std::ostream& errors);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// One frame: stamps the trace and the clock with `elapsedSeconds` (unscaled time since the
    /// start, reached at the end of this frame), lets `input` queue the frame's input, updates the
    /// ads and steps the scene by `deltaSeconds` (while an ad is shown only its screen takes input:
    /// the game is paused without touching its time scale), then observes the game.
    void RunFrame(double elapsedSeconds, float deltaSeconds, FrameInput* input);

    /// Ends the trace with the run's summary and returns the run's exit code: `code`, or a failure
    /// (said on `errors`) when writing the trace failed after an otherwise good run.
    [[nodiscard]] ExitCode FinishTrace(ExitCode code, std::ostream& errors);

    /// Frames run so far; the frame being run while RunFrame is under way.
    [[nodiscard]] std::int64_t Frame() const { return _frame; }
    [[nodiscard]] const SessionOptions& Options() const { return _options; }
    [[nodiscard]] engine::Scene& Scene() { return _scene; }
    [[nodiscard]] engine::Prefs& Prefs() { return *_prefs; }
    [[nodiscard]] const engine::Prefs& Prefs() const { return *_prefs; }
    [[nodiscard]] sdk::AdsSdk& Ads() { return _ads; }
    [[nodiscard]] const GameObserver& Observer() const { return _observer; }
    [[nodiscard]] const SdkObserver& Sdks() const { return _sdkObserver; }
    [[nodiscard]] ScriptPointer& Pointer() { return _pointer; }
    [[nodiscard]] ApplicationFocus& Focus() { return _focus; }
    [[nodiscard]] TraceWriter& Trace() { return _trace; }
    [[nodiscard]] const DataDirectory& Data() const { return _dataDirectory; }
    [[nodiscard]] const authoring::ContentLibrary& Content() const { return *_content; }

private:
    SessionOptions _options;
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
    std::int64_t _frame = 0;
};

}  // namespace app
