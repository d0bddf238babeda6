#pragma once
// `passing-lane` without --headless: the game in a window. The loop is one Frame() call after
// another, so a host that owns the loop (a browser's frame callback) drives it the same way.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/ExitCode.h"
#include "app/GameSession.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/WindowedOptions.h"
#include "app/window/WindowInput.h"
#include "engine/scene/Ref.h"

class TrafficController;

namespace engine {
class GameObject;
}
namespace engine {
class AudioOutput;
}
namespace engine::backend {
class Platform;
class Renderer;
}  // namespace engine::backend

namespace app {

class WindowedGame final : public ScreenshotSink {
public:
    /// Builds the session; throws RunFailure as the headless run does. The platform, the
    /// renderer and the audio must outlive the game.
    WindowedGame(const WindowedOptions& options, engine::backend::Platform& platform,
                 engine::backend::Renderer& renderer, engine::AudioOutput& audio, std::ostream& errors);
    /// The same with the script read and the session built already (the session while the window
    /// opened, say).
    WindowedGame(const WindowedOptions& options, std::optional<Script> script, std::unique_ptr<GameSession> session,
                 engine::backend::Platform& platform, engine::backend::Renderer& renderer, engine::AudioOutput& audio,
                 std::ostream& errors);

    /// Takes the window's events, runs a frame of the game unless it is paused, draws and
    /// presents it. False once the run is over: the window closed, the script ended or failed,
    /// or a stop condition held.
    bool Frame();
    /// Ends the trace; the exit code of the run.
    [[nodiscard]] ExitCode Finish(std::ostream& errors);
    /// With --report: how long the first frame took to come, and what the frames cost (work per
    /// frame, draw calls, cars alive).
    void Report(std::ostream& out, double firstFrameMilliseconds) const;
    [[nodiscard]] GameSession& Session() { return *_session; }

    /// Draws the scene as it stands (the frame just drawn, since nothing has moved since) and
    /// writes it out.
    void SaveScreenshot(const std::filesystem::path& file) override;

private:
    void HandleEvents();
    void SetPaused(bool paused);
    /// Stops running game frames until the player resumes; the paused game's sounds hold too.
    void HoldStill();
    void RunGameFrame(double now);
    void FitCanvasesToWindow();
    void Draw();
    [[nodiscard]] bool ShouldStop() const;
    [[nodiscard]] int CarsAlive();

    /// The whole run's frame costs, kept with --report.
    struct FrameTally {
        void Add(double workSeconds, int drawCalls, int carsAlive);
        [[nodiscard]] double MedianWorkSeconds() const;
        std::int64_t frames = 0;
        /// Every frame's work, in order; room for a long run is made before the first frame.
        std::vector<double> workPerFrame;
        double totalWorkSeconds = 0.0;
        double slowestWorkSeconds = 0.0;
        int mostDrawCalls = 0;
        int mostCarsAlive = 0;
    };

    const WindowedOptions& _options;
    engine::backend::Platform& _platform;
    engine::backend::Renderer& _renderer;
    engine::AudioOutput& _audio;
    std::ostream& _errors;
    std::optional<Script> _script;
    std::unique_ptr<GameSession> _session;
    std::optional<ScriptPlayer> _player;
    WindowInput _input;

    bool _quit = false;
    bool _paused = false;
    bool _showFrameStats = false;
    ExitCode _code = ExitCode::Success;
    double _elapsed = 0.0;
    double _lastTime = 0.0;
    double _frameStart = 0.0;
    /// Milliseconds per frame (events, game, drawing, presenting) of recent frames, for the overlay.
    std::array<float, 30> _frameMilliseconds{};
    std::size_t _frameSlot = 0;
    std::array<char, 96> _statsLine{};
    std::vector<engine::GameObject*> _roots;
    engine::Ref<TrafficController> _traffic;
    FrameTally _tally;
};

/// The --script the options name, read; none without one. Throws RunFailure (bad input) saying
/// what is wrong with it.
[[nodiscard]] std::optional<Script> LoadWindowScript(const WindowedOptions& options);

/// Opens the window and plays until it is closed or the run ends; the result is the exit code.
[[nodiscard]] ExitCode RunWindowed(const WindowedOptions& options, std::ostream& out, std::ostream& errors);

}  // namespace app
