// RunWindowed: the desktop's loop around the windowed game, in an SDL2 window. The browser drives
// the same game from its frame callback instead (see web/).

#include "app/FrameStep.h"
#include "app/RunFailure.h"
#include "app/window/WindowedRunner.h"
#include "engine/backend/audio/AudioOutput.h"
#include "engine/backend/gles/Renderer.h"
#include "engine/backend/sdl/SdlPlatform.h"

namespace app {

ExitCode RunWindowed(const WindowedOptions& options, std::ostream& /*out*/, std::ostream& errors) {
    try {
        CheckFrameStep(options.frameSeconds);
        engine::backend::WindowSettings settings;
        settings.vsync = !options.fixedStep;
        const std::unique_ptr<engine::backend::SdlPlatform> platform = engine::backend::SdlPlatform::Open(settings);
        const std::unique_ptr<engine::backend::Renderer> renderer = engine::backend::Renderer::Create(options.fontFile);
        const std::unique_ptr<engine::AudioOutput> audio = engine::AudioOutput::Open(errors, false);
        WindowedGame game(options, *platform, *renderer, *audio, errors);
        while (game.Frame()) {
        }
        return game.Finish(errors);
    } catch (const engine::backend::PlatformUnavailable& failure) {
        errors << "passing-lane: no window: " << failure.what() << "; run with --headless to play without one\n";
        return ExitCode::NoWindow;
    } catch (const RunFailure& failure) {
        errors << "passing-lane: " << failure.message << '\n';
        return failure.code;
    } catch (const std::exception& error) {
        errors << "passing-lane: " << error.what() << '\n';
        return ExitCode::Failure;
    }
}

}  // namespace app
