// RunWindowed: the desktop's loop around the windowed game, in an SDL2 window. The browser drives
// the same game from its frame callback instead (see web/).

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "app/RunFailure.h"
#include "app/window/WindowedRunner.h"
#include "engine/backend/audio/AudioOutput.h"
#include "engine/backend/gles/Renderer.h"
#include "engine/backend/sdl/SdlPlatform.h"

namespace app {

namespace {

ExitCode PlayInWindow(const WindowedOptions& options, std::ostream& out, std::ostream& errors) {
    const auto began = std::chrono::steady_clock::now();
    engine::backend::WindowSettings settings;
    settings.vsync = !options.fixedStep;
    std::optional<Script> script = LoadWindowScript(options);
    // The content and the scene need no window: they are built while the window opens and the
    // graphics driver starts (the sounds, too, are made on threads of their own: see SoundBank).
    std::future<std::unique_ptr<GameSession>> session =
        std::async(std::launch::async, [&] { return std::make_unique<GameSession>(options, errors); });
    const std::unique_ptr<engine::backend::SdlPlatform> platform = engine::backend::SdlPlatform::Open(settings);
    const std::unique_ptr<engine::AudioOutput> audio = engine::AudioOutput::Open(errors, false);
    const std::unique_ptr<engine::backend::Renderer> renderer = engine::backend::Renderer::Create(options.fontFile);
    WindowedGame game(options, std::move(script), session.get(), *platform, *renderer, *audio, errors);
    bool running = game.Frame();
    const std::chrono::duration<double, std::milli> toFirstFrame = std::chrono::steady_clock::now() - began;
    while (running) running = game.Frame();
    const ExitCode code = game.Finish(errors);
    if (options.report) game.Report(out, toFirstFrame.count());
    return code;
}

}  // namespace

ExitCode RunWindowed(const WindowedOptions& options, std::ostream& out, std::ostream& errors) {
    return ReportingFailures(errors, [&] {
        CheckFrameStep(options.frameSeconds);
        try {
            return PlayInWindow(options, out, errors);
        } catch (const engine::backend::PlatformUnavailable& failure) {
            errors << "passing-lane: no window: " << failure.what() << "; run with --headless to play without one\n";
            return ExitCode::NoWindow;
        }
    });
}

}  // namespace app
