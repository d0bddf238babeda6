/*
 * Runs the game's window, GL context, input and clock on SDL 2. Open sets everything up in the
 * order SDL needs and hands the window and context to the object, whose destructor releases them.
 * PollEvent pulls native events and passes them through Translate, which keeps those the engine
 * knows and turns their positions into drawable pixels with y up.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include <cstdlib>
#include <string>

#include <SDL.h>

namespace engine::backend {
namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw PlatformUnavailable(what + ": " + SDL_GetError());
}

// Scancodes name positions on the keyboard, not letters, so a binding stays in the same place
// under another layout. For an unmapped key it returns false and leaves key as it was.
bool ToKey(SDL_Scancode scancode, Key& key) {
    switch (scancode) {
        case SDL_SCANCODE_SPACE: key = Key::Space; return true;
        case SDL_SCANCODE_LEFT: key = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: key = Key::Right; return true;
        case SDL_SCANCODE_ESCAPE: key = Key::Escape; return true;
        case SDL_SCANCODE_F11: key = Key::ToggleFullscreen; return true;
        case SDL_SCANCODE_F3: key = Key::ToggleFrameStats; return true;
        case SDL_SCANCODE_M: key = Key::ToggleMute; return true;
        default: return false;
    }
}

}  // namespace

// Throws PlatformUnavailable when a display, window or context cannot be had.
std::unique_ptr<SdlPlatform> SdlPlatform::Open(const WindowSettings& settings) {
    // Without a desktop session SDL would fall back to drawing on a bare console, or nowhere; a
    // video driver chosen on purpose (SDL_VIDEODRIVER) is left to SDL.
    const auto isSet = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    // One of the three is enough to go on; a variable that is set but empty counts as not set.
    if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
        throw PlatformUnavailable("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    // A touch must not also arrive as a mouse press, nor the mouse as a touch: each is its own pointer.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) Fail("cannot open a display");

    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before either call.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // With high DPI allowed, the drawable can have more pixels than the window's own size, which
    // is why FromWindow rescales mouse positions.
    SDL_Window* window =
        SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.logicalWidth,
                         settings.logicalHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        SDL_Quit();
        Fail("cannot create the game window");
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        SDL_Quit();
        Fail("cannot create an OpenGL ES 3.0 context (is Mesa installed?)");
    }
    // True only when vsync was asked for and SDL accepted the interval. If the driver refuses, the
    // game still runs and HasVsync tells the runner to pace the frames itself.
    const bool hasVsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<SdlPlatform>(new SdlPlatform(window, context, hasVsync));
}

// Takes over the window and the context; the destructor frees both. The clock starts here, so
// Seconds counts from about zero.
SdlPlatform::SdlPlatform(SDL_Window* window, void* context, bool hasVsync)
    : _window(window),
      _context(context),
      _hasVsync(hasVsync),
      _counterStart(SDL_GetPerformanceCounter()),
      _counterFrequency(static_cast<double>(SDL_GetPerformanceFrequency())) {}

// The reverse of the setup: the context goes before its window, and SDL itself last.
SdlPlatform::~SdlPlatform() {
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_Quit();
}

// Skips native events without an engine meaning, so false means that the queue is empty, not
// merely that the next event was unknown.
bool SdlPlatform::PollEvent(InputEvent& event) {
    SDL_Event native;
    while (SDL_PollEvent(&native)) {
        if (Translate(native, event)) return true;
    }
    return false;
}

// Writes only the fields that belong to the event's type; the rest keep what the caller passed in.
// Even on false some fields may have changed, so the event is to be read only after true.
bool SdlPlatform::Translate(const SDL_Event& native, InputEvent& event) {
    using Type = InputEvent::Type;
    switch (native.type) {
        case SDL_QUIT:
            event.type = Type::Quit;
            return true;
        case SDL_WINDOWEVENT:
            // Minimising and losing focus are reported alike, so one action by the player may
            // bring two FocusLost events in a row.
            if (native.window.event == SDL_WINDOWEVENT_FOCUS_LOST || native.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                event.type = Type::FocusLost;
                return true;
            }
            if (native.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                event.type = Type::FocusGained;
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (native.button.button != SDL_BUTTON_LEFT) return false;
            event.type = native.type == SDL_MOUSEBUTTONDOWN ? Type::PointerDown : Type::PointerUp;
            event.pointerId = InputEvent::kMousePointer;
            event.position = FromWindow(native.button.x, native.button.y);
            return true;
        case SDL_MOUSEMOTION:
            // The mouse reports moves only while the left button is held, like a finger; hovering
            // produces no events.
            if ((native.motion.state & SDL_BUTTON_LMASK) == 0) return false;
            event.type = Type::PointerMove;
            event.pointerId = InputEvent::kMousePointer;
            event.position = FromWindow(native.motion.x, native.motion.y);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vector2 size = DrawableSize();
            event.type = native.type == SDL_FINGERDOWN ? Type::PointerDown
                         : native.type == SDL_FINGERUP ? Type::PointerUp
                                                       : Type::PointerMove;
            // The id is looked up on each finger event, and lifting the finger frees its slot for
            // the next touch. A finger beyond the available slots gets -1 and is dropped.
            event.pointerId = _touches.PointerFor(native.tfinger.fingerId, native.type == SDL_FINGERUP);
            if (event.pointerId < 0) return false;
            // SDL gives touches as fractions of the window with y down: y = 0.25 on a drawable
            // 1920 pixels high becomes 0.75 * 1920 = 1440.
            event.position = {native.tfinger.x * size.x, (1.0f - native.tfinger.y) * size.y};
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Drops the system's auto-repeat, so a held key gives a single KeyDown.
            if (native.key.repeat != 0 || !ToKey(native.key.keysym.scancode, event.key)) return false;
            event.type = native.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
            return true;
        default:
            return false;
    }
}

// Converts a mouse position in window units, y down, to drawable pixels, y up. The added 0.5 aims
// at the middle of the window unit: in a 540x960 window with a 1080x1920 drawable, (0, 0) becomes
// (1, 1919). A window size of zero is replaced by 1 to avoid dividing by zero.
Vector2 SdlPlatform::FromWindow(int x, int y) const {
    int windowWidth = 1;
    int windowHeight = 1;
    SDL_GetWindowSize(_window, &windowWidth, &windowHeight);
    const Vector2 drawable = DrawableSize();
    const float scaleX = drawable.x / static_cast<float>(windowWidth > 0 ? windowWidth : 1);
    const float scaleY = drawable.y / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    return {(static_cast<float>(x) + 0.5f) * scaleX, drawable.y - (static_cast<float>(y) + 0.5f) * scaleY};
}

Vector2 SdlPlatform::DrawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(_window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlPlatform::SwapBuffers() { SDL_GL_SwapWindow(_window); }

// Reads the state from the window itself rather than keeping a flag. The desktop variant keeps the
// display's resolution, but the drawable usually changes size, so DrawableSize has to be asked
// again afterwards.
void SdlPlatform::ToggleFullscreen() {
    const bool fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(_window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

double SdlPlatform::Seconds() const {
    // Subtracting the integer counters before converting keeps the full precision, however large
    // the raw counter is.
    return static_cast<double>(SDL_GetPerformanceCounter() - _counterStart) / _counterFrequency;
}

void SdlPlatform::Sleep(double seconds) {
    // SDL_Delay takes whole milliseconds and the cast rounds down: 0.0169 s sleeps for 16 ms. Zero
    // and negative times return at once, which also keeps a negative value out of the unsigned
    // cast.
    if (seconds > 0.0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

}  // namespace engine::backend
