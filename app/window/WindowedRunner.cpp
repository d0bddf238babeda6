#include "app/window/WindowedRunner.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "app/RunFailure.h"
#include "engine/backend/audio/AudioOutput.h"
#include "engine/backend/gles/Renderer.h"
#include "engine/backend/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/traffic/TrafficController.h"

namespace app {
namespace {

using engine::backend::InputEvent;
using engine::backend::Key;

constexpr double kCappedFrameSeconds = 1.0 / 60.0;
/// A paused game only redraws its overlay; it needs no more than this.
constexpr double kPausedFrameSeconds = 1.0 / 30.0;

}  // namespace

std::optional<Script> LoadWindowScript(const WindowedOptions& options) {
    if (!options.script) return std::nullopt;
    try {
        return LoadScript(*options.script);
    } catch (const ScriptError& error) {
        throw RunFailure{ExitCode::BadInput, error.what()};
    }
}

// Braces: the script is read before the session is built (the elements of a braced list are
// evaluated in order), so a bad script is reported before anything is opened.
WindowedGame::WindowedGame(const WindowedOptions& options, engine::backend::Platform& platform,
                           engine::backend::Renderer& renderer, engine::AudioOutput& audio,
                           std::ostream& errors)
    : WindowedGame{options, LoadWindowScript(options), std::make_unique<GameSession>(options, errors),
                   platform, renderer, audio, errors} {}

WindowedGame::WindowedGame(const WindowedOptions& options, std::optional<Script> script,
                           std::unique_ptr<GameSession> session, engine::backend::Platform& platform,
                           engine::backend::Renderer& renderer, engine::AudioOutput& audio, std::ostream& errors)
    : _options(options),
      _platform(platform),
      _renderer(renderer),
      _audio(audio),
      _errors(errors),
      _script(std::move(script)),
      _session(std::move(session)) {
    if (_script) {
        _player.emplace(*_script, _session->Pointer(), _session->Focus(), options.frameSeconds);
        _player->SetScreenshotSink(this);
    }
    // Room for an hour at 60 frames a second; a longer run makes more now and then.
    constexpr std::int64_t kReportedFramesRoom = 216'000;
    if (options.report) {
        _tally.workPerFrame.reserve(
            static_cast<std::size_t>(std::min(options.maxFrames.value_or(kReportedFramesRoom), kReportedFramesRoom)));
    }
    _lastTime = _platform.Seconds();
}

bool WindowedGame::Frame() {
    _frameStart = _platform.Seconds();
    HandleEvents();
    FitCanvasesToWindow();
    if (!_paused && !_quit) {
        try {
            RunGameFrame(_frameStart);
        } catch (const ScriptTimeout& timeout) {
            _errors << "passing-lane: " << timeout.what() << '\n';
            _code = ExitCode::WaitTimedOut;
            return false;
        } catch (const ScriptError& error) {
            _errors << "passing-lane: " << error.what() << '\n';
            _code = ExitCode::BadInput;
            return false;
        }
        // The frame that told the game of the pause was its last until the player comes back.
        if (_session->Focus().IsPaused() && !_player) HoldStill();
    }
    _lastTime = _frameStart;
    Draw();

    _platform.SwapBuffers();
    // Measured past the swap: a software renderer does most of its drawing there.
    const double worked = _platform.Seconds() - _frameStart;
    _frameMilliseconds[_frameSlot] = static_cast<float>(worked * 1000.0);
    _frameSlot = (_frameSlot + 1) % _frameMilliseconds.size();
    if (_options.report) _tally.Add(worked, _renderer.LastFrameStats().drawCalls, CarsAlive());
    if (!_options.fixedStep) {
        const double budget = _paused ? kPausedFrameSeconds : _platform.HasVsync() ? 0.0 : kCappedFrameSeconds;
        _platform.Sleep(budget - (_platform.Seconds() - _frameStart));
    }
    return !_quit && !ShouldStop();
}

void WindowedGame::HandleEvents() {
    const engine::Vector2 drawable = _platform.DrawableSize();
    InputEvent event;
    while (_platform.PollEvent(event)) {
        switch (event.type) {
            case InputEvent::Type::Quit: _quit = true; break;
            case InputEvent::Type::FocusLost:
                if (!_player) SetPaused(true);
                break;
            case InputEvent::Type::FocusGained: break;  // the player resumes when ready
            case InputEvent::Type::KeyDown:
                if (event.key == Key::ToggleFullscreen) {
                    _platform.ToggleFullscreen();
                } else if (event.key == Key::ToggleFrameStats) {
                    _showFrameStats = !_showFrameStats;
                } else if (event.key == Key::ToggleMute) {
                    _audio.SetMuted(!_audio.Muted());
                } else if (event.key == Key::Escape) {
                    if (!_player) SetPaused(!_paused && !_session->Focus().IsPaused());
                } else if (!_paused && !_player) {
                    _input.Add(event, drawable);
                }
                break;
            case InputEvent::Type::PointerDown:
                if (_paused) {
                    SetPaused(false);  // the tap that resumes is not also a tap in the game
                    break;
                }
                [[fallthrough]];
            default:
                if (!_paused && !_player) _input.Add(event, drawable);
                break;
        }
    }
}

void WindowedGame::SetPaused(bool paused) {
    if (paused) {
        _input.ReleaseAll();
        _input.RequestFocusChange(true);
        // Resumed and paused again before a frame: the game never heard of the resume and holds still.
        if (_session->Focus().IsPaused()) HoldStill();
        return;  // otherwise the next frame delivers it, then the game holds still
    }
    _input.RequestFocusChange(false);
    _paused = false;
    _audio.SetSilenced(false);
    _lastTime = _platform.Seconds();  // the time away is not a frame of the game
}

void WindowedGame::HoldStill() {
    _paused = true;
    _audio.SetSilenced(true);
}

void WindowedGame::RunGameFrame(double now) {
    double deltaSeconds = _options.frameSeconds;
    if (!_options.fixedStep) deltaSeconds = std::max(0.0, now - _lastTime);  // the engine cuts long frames
    _elapsed += deltaSeconds;
    FrameInput* input = _player ? static_cast<FrameInput*>(&*_player) : &_input;
    _session->RunFrame(_elapsed, static_cast<float>(deltaSeconds), input);
    _audio.Update(_session->Scene(), static_cast<float>(deltaSeconds));
}

void WindowedGame::FitCanvasesToWindow() {
    // A script's pointers and the game's pixel thresholds then work on the headless run's screen,
    // so its trace is the headless one; the renderer stretches that screen onto the window.
    if (_player) return;
    const engine::Vector2 drawable = _platform.DrawableSize();
    _roots.clear();
    _session->Scene().GetRootObjects(_roots);
    for (engine::GameObject* root : _roots) {
        if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->SetScreenSize(drawable);
    }
}

void WindowedGame::Draw() {
    const engine::Vector2 drawable = _platform.DrawableSize();
    std::array<engine::backend::OverlayText, 3> texts;
    std::size_t count = 0;
    const float unit = std::min(drawable.x / 540.0f, drawable.y / 960.0f);
    if (_paused) {
        texts[count++] = {"PAUSED", {0.5f, 0.56f}, 64.0f * unit};
        texts[count++] = {"Tap, click or press Esc to play on", {0.5f, 0.48f}, 24.0f * unit};
    }
    if (_showFrameStats) {
        const float average = std::accumulate(_frameMilliseconds.begin(), _frameMilliseconds.end(), 0.0f) /
                              static_cast<float>(_frameMilliseconds.size());
        std::snprintf(_statsLine.data(), _statsLine.size(), "%.1f ms  %d draws  %d cars", static_cast<double>(average),
                      _renderer.LastFrameStats().drawCalls, CarsAlive());
        texts[count++] = {_statsLine.data(), {0.0f, 1.0f}, 18.0f * unit};
    }
    const engine::backend::Overlay overlay{_paused ? 0.55f : 0.0f, std::span(texts.data(), count)};
    _renderer.Render(_session->Scene(), drawable, overlay);
}

void WindowedGame::SaveScreenshot(const std::filesystem::path& file) {
    Draw();
    _renderer.SaveScreenshot(file);
}

int WindowedGame::CarsAlive() {
    // The traffic of a level lives until the level is left: look for the next one only then.
    if (!_traffic) {
        _roots.clear();
        _session->Scene().GetRootObjects(_roots);
        for (const engine::GameObject* root : _roots) {
            if ((_traffic = root->GetComponentInChildren<TrafficController>())) break;
        }
    }
    if (!_traffic) return 0;
    const auto& created = _traffic->CreatedTraffic();
    return static_cast<int>(std::count_if(created.begin(), created.end(), [](const auto& car) { return bool(car); }));
}

void WindowedGame::FrameTally::Add(double workSeconds, int drawCalls, int carsAlive) {
    ++frames;
    workPerFrame.push_back(workSeconds);
    totalWorkSeconds += workSeconds;
    slowestWorkSeconds = std::max(slowestWorkSeconds, workSeconds);
    mostDrawCalls = std::max(mostDrawCalls, drawCalls);
    mostCarsAlive = std::max(mostCarsAlive, carsAlive);
}

double WindowedGame::FrameTally::MedianWorkSeconds() const {
    if (workPerFrame.empty()) return 0.0;
    std::vector<double> sorted = workPerFrame;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

void WindowedGame::Report(std::ostream& out, double firstFrameMilliseconds) const {
    const double mean = _tally.frames ? _tally.totalWorkSeconds / static_cast<double>(_tally.frames) : 0.0;
    const engine::Vector2 drawable = _platform.DrawableSize();
    out << "Window run: " << _tally.frames << " frames drawn at " << drawable.x << "x" << drawable.y << " pixels\n"
        << "  first frame:        presented " << firstFrameMilliseconds
        << " ms after the window run began (window, renderer, sound, content, scene)\n"
        << "  work per frame:     " << mean * 1000.0 << " ms mean, " << _tally.slowestWorkSeconds * 1000.0
        << " ms slowest (events, game, drawing, presenting; not the pacing wait)\n"
        << "  median frame:       " << _tally.MedianWorkSeconds() * 1000.0
        << " ms of work (half the frames took longer)\n"
        << "  draw calls:         " << _tally.mostDrawCalls << " in the busiest frame\n"
        << "  cars alive:         " << _tally.mostCarsAlive << " at most\n"
        << "  levels finished:    " << _session->Observer().Tally().levelsFinished << '\n';
}

bool WindowedGame::ShouldStop() const {
    if (_options.maxFrames && _session->Frame() >= *_options.maxFrames) return true;
    if (_options.levels && _session->Observer().Tally().levelsFinished >= *_options.levels) return true;
    return _player && _player->Finished();
}

ExitCode WindowedGame::Finish(std::ostream& errors) {
    return _session->FinishTrace(_code, errors);
}

}  // namespace app
