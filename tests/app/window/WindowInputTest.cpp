// The player's hands on a real window: SDL events pushed into the window's own queue, read by the
// SDL platform, turned into fingers by the window's input and delivered through the UI's hit
// testing to the game screen, frame by frame at a fixed step. Skipped where there is no display;
// script/test runs them under xvfb-run with Mesa's software renderer.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Trace.h"
#include "app/window/WindowedRunner.h"
#include "engine/backend/audio/AudioOutput.h"
#include "engine/backend/gles/Renderer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/player/GameScreen.h"
#include "support/TemporaryDirectory.h"

namespace app_tests {
namespace {

/// What reaches the game screen, one line per event, in order.
class FingerLog {
public:
    FingerLog() {
        GameScreen::OnActivityChanged.Subscribe<&FingerLog::OnActivityChanged>(this);
        GameScreen::OnDragged.Subscribe<&FingerLog::OnDragged>(this);
    }
    ~FingerLog() {
        GameScreen::OnActivityChanged.Unsubscribe<&FingerLog::OnActivityChanged>(this);
        GameScreen::OnDragged.Unsubscribe<&FingerLog::OnDragged>(this);
    }
    FingerLog(const FingerLog&) = delete;
    FingerLog& operator=(const FingerLog&) = delete;

    /// The lines logged since the last call.
    std::vector<std::string> Take() { return std::exchange(_lines, {}); }

private:
    void OnActivityChanged(bool isDown) { _lines.emplace_back(isDown ? "down" : "up"); }
    void OnDragged(const engine::PointerEventData& data) {
        _lines.emplace_back(data.delta.x < 0.0f ? "drag left" : data.delta.x > 0.0f ? "drag right" : "drag");
    }

    std::vector<std::string> _lines;
};

using Lines = std::vector<std::string>;

// The display's own news of the window (the focus moving to another test's window on the same
// display, the pointer crossing it) would mix with the test's events: only the events the test
// pushes, which name no window, get through.
int OnlyPushedEvents(void* /*unused*/, SDL_Event* event) {
    switch (event->type) {
        case SDL_WINDOWEVENT: return event->window.windowID == 0;
        case SDL_MOUSEMOTION: return event->motion.windowID == 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return event->button.windowID == 0;
        case SDL_KEYDOWN:
        case SDL_KEYUP: return event->key.windowID == 0;
        default: return 1;
    }
}

class WindowInputTest : public testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display; script/test runs these under xvfb-run";

        _options.contentDir = PL_SHIPPED_CONTENT_DIR;
        _options.dataDir = _scratch.Path() / "data";
        _options.trace = _scratch.Path() / "trace.jsonl";
        _options.fixedStep = true;
        _options.frameSeconds = 0.05;
        engine::backend::WindowSettings settings;
        settings.vsync = false;
        _platform = engine::backend::SdlPlatform::Open(settings);
        SDL_SetEventFilter(&OnlyPushedEvents, nullptr);
        _renderer = engine::backend::Renderer::Create(_options.fontFile);
        _audio = engine::AudioOutput::Open(_errors, true);
        _game = std::make_unique<app::WindowedGame>(_options, *_platform, *_renderer, *_audio, _errors);

        Frames(3);
        ClickButton("TapToStartButton");
        Frames(2);
        ASSERT_EQ(_game->Session().Observer().Screen(), ScreenTypes::Game);
        _fingers.Take();
    }

    void TearDown() override {
        if (_game) {
            EXPECT_EQ(_game->Finish(_errors), app::ExitCode::Success) << _errors.str();
        }
    }

    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) ASSERT_TRUE(_game->Frame()) << _errors.str();
    }

    // Window coordinates (y down) of a point on the drawable's (y up); Xvfb has no high-DPI scale.
    [[nodiscard]] SDL_Point WindowPoint(const engine::Vector2& drawable) const {
        const engine::Vector2 size = _platform->DrawableSize();
        return {static_cast<int>(drawable.x), static_cast<int>(size.y - drawable.y)};
    }
    [[nodiscard]] SDL_Point Middle() const { return WindowPoint(_platform->DrawableSize() * 0.5f); }

    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, SDL_Point at) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = at.x;
            event.motion.y = at.y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = at.x;
            event.button.y = at.y;
        }
        Push(event);
    }
    static void Key(Uint32 type, SDL_Scancode key, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = key;
        event.key.repeat = repeat;
        Push(event);
    }
    static void Window(SDL_WindowEventID what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(what);
        Push(event);
    }
    void ClickButton(const char* name) {
        engine::Button* button = _game->Session().Scene().GetUI().FindActiveButton(name);
        ASSERT_NE(button, nullptr) << name;
        const auto* rect = button->GetGameObject().GetComponent<engine::UIRect>();
        ASSERT_NE(rect, nullptr) << name;
        const SDL_Point at = WindowPoint(engine::UISystem::ScreenCentre(*rect));
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Mouse(SDL_MOUSEBUTTONUP, at);
    }

    [[nodiscard]] bool Paused() { return _game->Session().Focus().IsPaused(); }
    [[nodiscard]] std::int64_t GameFrame() { return _game->Session().Frame(); }
    /// The trace's application focus records so far ("pause", "resume").
    [[nodiscard]] Lines FocusRecords() {
        EXPECT_EQ(_game->Finish(_errors), app::ExitCode::Success) << _errors.str();
        _game.reset();
        Lines focus;
        for (const json& record : Trace::FromFile(*_options.trace).Records()) {
            if (record.at("type") == "app") focus.push_back(record.at("focus").get<std::string>());
        }
        return focus;
    }

    testing_support::TemporaryDirectory _scratch;
    std::ostringstream _errors;
    app::WindowedOptions _options;
    std::unique_ptr<engine::backend::SdlPlatform> _platform;
    std::unique_ptr<engine::backend::Renderer> _renderer;
    std::unique_ptr<engine::AudioOutput> _audio;
    std::unique_ptr<app::WindowedGame> _game;
    FingerLog _fingers;
};

TEST_F(WindowInputTest, TheMouseSpaceAndArrowsAreFingersOnTheGameScreen) {
    const SDL_Point middle = Middle();
    Mouse(SDL_MOUSEBUTTONDOWN, middle);
    Frames(1);
    EXPECT_EQ(_fingers.Take(), (Lines{"down"}));
    Mouse(SDL_MOUSEMOTION, {middle.x + 40, middle.y});
    Frames(1);
    EXPECT_EQ(_fingers.Take(), (Lines{"drag right"}));
    Mouse(SDL_MOUSEBUTTONUP, {middle.x + 40, middle.y});
    Frames(1);
    EXPECT_EQ(_fingers.Take(), (Lines{"up"}));

    // Held keys do not repeat the press.
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1);
    Frames(1);
    EXPECT_EQ(_fingers.Take(), (Lines{"down"}));
    Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    Frames(1);
    EXPECT_EQ(_fingers.Take(), (Lines{"up"}));

    // An arrow is a whole swipe within one frame.
    Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    Frames(1);
    EXPECT_EQ(_fingers.Take(), (Lines{"down", "drag left", "up"}));
    Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    Frames(1);
    EXPECT_EQ(_fingers.Take(), (Lines{"down", "drag right", "up"}));
    EXPECT_EQ(FocusRecords(), Lines{});
}

TEST_F(WindowInputTest, EachSourceIsOneFingerAndAPressOrLiftItNeverMadeIsDropped) {
    const SDL_Point middle = Middle();
    // A button the game never saw go down lifts nothing.
    Mouse(SDL_MOUSEBUTTONUP, middle);
    Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    Frames(1);
    EXPECT_EQ(_fingers.Take(), Lines{});

    // The mouse and the space bar are two fingers; the mouse pressed twice is still one.
    Mouse(SDL_MOUSEBUTTONDOWN, middle);
    Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Mouse(SDL_MOUSEBUTTONDOWN, middle);
    Frames(1);
    EXPECT_EQ(_fingers.Take(), (Lines{"down", "down"}));
    Mouse(SDL_MOUSEBUTTONUP, middle);
    Mouse(SDL_MOUSEBUTTONUP, middle);
    Key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    Frames(1);
    EXPECT_EQ(_fingers.Take(), (Lines{"up", "up"}));
}

TEST_F(WindowInputTest, EscOrLosingFocusPausesAndEscOrAClickResumes) {
    const SDL_Point middle = Middle();
    // Focus lost mid-press: the finger is lifted in the frame that pauses, then the game holds still.
    Mouse(SDL_MOUSEBUTTONDOWN, middle);
    Frames(1);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(_fingers.Take(), (Lines{"down", "up"}));
    const std::int64_t pausedAt = GameFrame();
    // Neither the lift nor focus coming back reaches the paused game.
    Mouse(SDL_MOUSEBUTTONUP, middle);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(3);
    EXPECT_EQ(GameFrame(), pausedAt);
    EXPECT_TRUE(Paused());

    // The click that resumes is not also a press in the game.
    Mouse(SDL_MOUSEBUTTONDOWN, middle);
    Mouse(SDL_MOUSEBUTTONUP, middle);
    Frames(1);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(GameFrame(), pausedAt + 1);
    EXPECT_EQ(_fingers.Take(), Lines{});

    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Frames(2);
    EXPECT_TRUE(Paused());
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Frames(1);
    EXPECT_FALSE(Paused());

    // Resumed and paused again before a frame: the game is told of neither.
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Frames(1);
    const std::int64_t pausedAgainAt = GameFrame();
    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(2);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(GameFrame(), pausedAgainAt);
    EXPECT_EQ(FocusRecords(), (Lines{"pause", "resume", "pause", "resume", "pause"}));
}

}  // namespace
}  // namespace app_tests
