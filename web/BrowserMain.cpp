// The game in a browser page. The page (page/index.html) loads the content and the font into the
// virtual file system, mounts the player's persistent storage at /data and passes the address's
// query as the command line; this starts the windowed game on the page's canvas and hands each
// frame to the browser's frame callback. When a run ends (a script is done) the page hears of it
// through Module.gameEnded with the exit code and a short report.

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>
#include <emscripten.h>

#include "app/ExitCode.h"
#include "app/HeadlessOptions.h"
#include "app/GameNames.h"
#include "app/RunFailure.h"
#include "app/WindowedOptions.h"
#include "app/window/WindowedRunner.h"
#include "engine/backend/audio/AudioOutput.h"
#include "engine/backend/gles/Renderer.h"
#include "engine/backend/web/WebPlatform.h"
#include "game/flow/PrefsKeys.h"
#include "web/StoreSync.h"

namespace {

// Where the page puts what the game reads and keeps.
constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";
constexpr const char* kFontFile = "/fonts/DejaVuSans-Bold.ttf";

// The page's side (page/page.js): what the run ended with, and that there is no WebGL2.
EM_JS(void, PageGameEnded, (int code, const char* report), { Module.gameEnded(code, UTF8ToString(report)); });
EM_JS(void, PageNoWebGl, (const char* message), { Module.noWebGl(UTF8ToString(message)); });
EM_JS(void, PageFirstFrame, (), { Module.firstFrame(); });

void TellPage(app::ExitCode code, const std::string& report) { PageGameEnded(app::ToInt(code), report.c_str()); }

// Everything a run holds, alive from main until the run ends in a frame callback.
class BrowserRun {
public:
    explicit BrowserRun(const app::WindowedOptions& options)
        : _options(options),
          _platform(engine::backend::WebPlatform::Open("#canvas")),
          _renderer(engine::backend::Renderer::Create(options.fontFile)),
          _audio(engine::AudioOutput::Open(std::cerr, false)),
          _game(_options, *_platform, *_renderer, *_audio, std::cerr),
          _storeSync(_game.Session().Prefs()) {}

    /// One browser frame; false once the run is over.
    bool Frame() {
        const bool goesOn = _game.Frame();
        _storeSync.AfterFrame();
        if (!_hasDrawn) {
            _hasDrawn = true;
            PageFirstFrame();
        }
        return goesOn;
    }

    /// Ends the trace and tells the page; `failed` when a frame threw.
    void End(bool failed) {
        app::ExitCode code = _game.Finish(std::cerr);
        if (failed && code == app::ExitCode::Success) code = app::ExitCode::Failure;
        _storeSync.AfterFrame();
        TellPage(code, Report());
    }

private:
    [[nodiscard]] std::string Report() {
        app::GameSession& session = _game.Session();
        std::ostringstream report;
        report << "frames " << session.Frame() << "\nlevels finished " << session.Observer().Tally().levelsFinished
               << "\nfinal state " << app::LevelStateName(session.Observer().State()) << "\nscreen "
               << app::ScreenTypeName(session.Observer().Screen()) << "\nstored level index "
               << session.Prefs().GetInt(PrefsKeys::LEVEL_INDEX, 0) << "\nsoft currency "
               << session.Prefs().GetInt(PrefsKeys::SOFT_CURRENCY, 0) << '\n';
        return report.str();
    }

    app::WindowedOptions _options;
    std::unique_ptr<engine::backend::WebPlatform> _platform;
    std::unique_ptr<engine::backend::Renderer> _renderer;
    std::unique_ptr<engine::AudioOutput> _audio;
    app::WindowedGame _game;
    web::StoreSync _storeSync;
    bool _hasDrawn = false;
};

// The browser's frame callback; `run` is the BrowserRun main handed over, deleted when it ends.
void RunFrame(void* run) {
    auto* browserRun = static_cast<BrowserRun*>(run);
    bool goesOn = false;
    bool failed = false;
    try {
        goesOn = browserRun->Frame();
    } catch (const std::exception& error) {
        std::cerr << "passing-lane: " << error.what() << '\n';
        failed = true;
    }
    if (goesOn) return;
    emscripten_cancel_main_loop();
    browserRun->End(failed);
    delete browserRun;
}

}  // namespace

int main(int argc, char** argv) {
    app::WindowedOptions options;
    options.contentDir = kContentDir;
    options.dataDir = std::filesystem::path(kDataDir);
    options.fontFile = kFontFile;

    CLI::App cli{"Passing Lane in a browser page; the page passes its address's query here.", "passing-lane"};
    cli.add_option("--script", options.script, "Drive script to play");
    cli.add_option("--dt", options.frameSeconds, "Fixed frame step in seconds (a script implies one)");
    cli.add_option("--seed", options.seed, "Seed of the run's random numbers");
    cli.add_option("--trace", options.trace, "Write the trace here");
    std::string now;
    cli.add_option("--now", now, "Local date and time at start, YYYY-MM-DDTHH:MM:SS");
    std::unique_ptr<BrowserRun> run;
    try {
        cli.parse(argc, argv);
        if (!now.empty()) {
            options.now = app::ParseLocalTime(now);
            if (!options.now) throw app::RunFailure{app::ExitCode::BadInput, "--now '" + now + "' is not YYYY-MM-DDTHH:MM:SS"};
        }
        app::CheckFrameStep(options.frameSeconds);
        options.fixedStep = options.script.has_value() || cli.count("--dt") > 0;
        run = std::make_unique<BrowserRun>(options);
    } catch (const CLI::ParseError& error) {
        TellPage(app::ExitCode::BadInput, std::string("the page's query is not understood: ") + error.what());
        return app::ToInt(app::ExitCode::BadInput);
    } catch (const engine::backend::WebGlUnavailable& error) {
        PageNoWebGl(error.what());
        return app::ToInt(app::ExitCode::NoWindow);
    } catch (const app::RunFailure& failure) {
        TellPage(failure.code, failure.message);
        return app::ToInt(failure.code);
    } catch (const std::exception& error) {
        TellPage(app::ExitCode::Failure, error.what());
        return app::ToInt(app::ExitCode::Failure);
    }
    // The browser calls once per display frame; main returns and the page keeps running.
    emscripten_set_main_loop_arg(RunFrame, run.release(), 0, false);
    return 0;
}
