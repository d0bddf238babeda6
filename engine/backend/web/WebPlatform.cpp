/*
 * Turns browser callbacks into engine input events and keeps the canvas's pixel size matched to
 * its box on the page. Emscripten calls the free handlers with the platform as user data; they
 * filter the input and pass it to a member function that pushes an InputEvent into the ring, from
 * which PollEvent takes the oldest first. Pointer positions depend on the pixel ratio and drawable
 * height that OnResize last stored. Open makes the context current before the constructor sizes
 * the canvas and registers the handlers.
 */
#include "engine/backend/web/WebPlatform.h"

#include <string_view>

#include <emscripten/html5.h>

namespace engine::backend {
namespace {

WebPlatform& Of(void* userData) { return *static_cast<WebPlatform*>(userData); }

// Matches the DOM `code`, which names the physical key, so "KeyM" is the same place on the
// keyboard in every layout. On false, `key` is left as it was.
bool ToKey(std::string_view code, Key& key) {
    if (code == "Space") key = Key::Space;
    else if (code == "ArrowLeft") key = Key::Left;
    else if (code == "ArrowRight") key = Key::Right;
    else if (code == "Escape") key = Key::Escape;
    else if (code == "F11") key = Key::ToggleFullscreen;
    else if (code == "F3") key = Key::ToggleFrameStats;
    else if (code == "KeyM") key = Key::ToggleMute;
    else return false;
    return true;
}

// Each handler returns true to keep the browser's own reaction (scrolling, zooming, a click made
// up from a touch, the page's key shortcuts) away from the game's canvas.

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* touches, void* userData) {
    Of(userData).OnTouches(eventType, *touches);
    return EM_TRUE;
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* mouse, void* userData) {
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        // `buttons` is a bit mask of what is held down, bit 0 being the left button: a move counts
        // as a pointer move only during a drag, and plain hovering is left to the browser.
        if ((mouse->buttons & 1) == 0) return EM_FALSE;
        Of(userData).OnMouse(InputEvent::Type::PointerMove, mouse->targetX, mouse->targetY);
        return EM_TRUE;
    }
    // Unlike `buttons`, `button` is the index of the one button that changed, and 0 is the left
    // one.
    if (mouse->button != 0) return EM_FALSE;
    const auto type = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    Of(userData).OnMouse(type, mouse->targetX, mouse->targetY);
    return EM_TRUE;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* keyboard, void* userData) {
    Key key = Key::Space;
    if (!ToKey(keyboard->code, key)) return EM_FALSE;
    // Auto-repeat queues no further KeyDown, yet the handler still returns true below, so a held
    // Space or arrow key does not scroll the page.
    if (!keyboard->repeat) {
        Of(userData).OnKey(eventType == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, key);
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* visibility, void* userData) {
    Of(userData).OnVisibility(visibility->hidden != 0);
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* userData) {
    Of(userData).OnResize();
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::Open(const char* canvasSelector) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector, &attributes);
    // Emscripten reports failure as zero or a negative result code, so only a positive handle is a
    // context. Throwing here leaves no handlers registered.
    if (context <= 0) {
        throw WebGlUnavailable("this browser offers no WebGL2 on the page's canvas; use a current browser with "
                               "hardware acceleration (or WebGL) switched on");
    }
    emscripten_webgl_make_context_current(context);
    return std::unique_ptr<WebPlatform>(new WebPlatform(canvasSelector, static_cast<long>(context)));
}

// Keeps the selector pointer itself, not a copy of the text, so the string must outlive the
// platform.
WebPlatform::WebPlatform(const char* canvasSelector, long context)
    : _canvas(canvasSelector), _context(context), _startMilliseconds(emscripten_get_now()) {
    // Sizing comes before listening, so the first pointer event is already converted with the
    // measured pixel ratio and height.
    OnResize();
    emscripten_set_touchstart_callback(_canvas, this, EM_TRUE, backend::OnTouch);
    emscripten_set_touchmove_callback(_canvas, this, EM_TRUE, backend::OnTouch);
    emscripten_set_touchend_callback(_canvas, this, EM_TRUE, backend::OnTouch);
    emscripten_set_touchcancel_callback(_canvas, this, EM_TRUE, backend::OnTouch);
    // The `backend::` prefix is needed: inside the class, plain OnMouse, OnKey, OnVisibility and
    // OnResize would name the member functions.
    emscripten_set_mousedown_callback(_canvas, this, EM_TRUE, backend::OnMouse);
    emscripten_set_mousemove_callback(_canvas, this, EM_TRUE, backend::OnMouse);
    emscripten_set_mouseup_callback(_canvas, this, EM_TRUE, backend::OnMouse);
    // Keys are heard on the window because a canvas receives them only while it has the keyboard
    // focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, backend::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, backend::OnKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, backend::OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, backend::OnResize);
}

WebPlatform::~WebPlatform() {
    // The handlers hold `this`, so they go first. The call removes every listener registered
    // through emscripten's HTML5 API, including those of other code.
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(_context));
}

bool WebPlatform::PollEvent(InputEvent& event) {
    if (_count == 0) return false;
    event = _queue[_head];
    _head = (_head + 1) % kQueueSize;
    --_count;
    return true;
}

void WebPlatform::Push(const InputEvent& event) {
    // A full ring means no frame has run for a long while (a stalled tab): the oldest input goes.
    if (_count == kQueueSize) {
        _head = (_head + 1) % kQueueSize;
        --_count;
    }
    // The tail is derived from head and count: with head 250 and 10 events waiting, the next goes
    // to slot 260 % 256 = 4.
    _queue[(_head + _count) % kQueueSize] = event;
    ++_count;
}

void WebPlatform::OnTouches(int eventType, const EmscriptenTouchEvent& touches) {
    const bool releasing = eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    InputEvent event;
    event.type = eventType == EMSCRIPTEN_EVENT_TOUCHSTART ? InputEvent::Type::PointerDown
                 : releasing                               ? InputEvent::Type::PointerUp
                                                           : InputEvent::Type::PointerMove;
    for (int index = 0; index < touches.numTouches; ++index) {
        const EmscriptenTouchPoint& touch = touches.touches[index];
        // The browser lists unchanged fingers too; only those that caused this callback become
        // events, one for each.
        if (!touch.isChanged) continue;
        // `releasing` tells the pointer table that the finger is lifting; a negative id means the
        // touch has no pointer and is dropped.
        event.pointerId = _touches.PointerFor(touch.identifier, releasing);
        if (event.pointerId < 0) continue;
        event.position = FromPage(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
        Push(event);
    }
}

void WebPlatform::OnMouse(InputEvent::Type type, long targetX, long targetY) {
    InputEvent event;
    event.type = type;
    event.pointerId = InputEvent::kMousePointer;
    event.position = FromPage(static_cast<double>(targetX), static_cast<double>(targetY));
    Push(event);
}

void WebPlatform::OnKey(InputEvent::Type type, Key key) {
    InputEvent event;
    event.type = type;
    event.key = key;
    Push(event);
}

void WebPlatform::OnVisibility(bool hidden) {
    InputEvent event;
    event.type = hidden ? InputEvent::Type::FocusLost : InputEvent::Type::FocusGained;
    Push(event);
}

void WebPlatform::OnResize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(_canvas, &cssWidth, &cssHeight);
    _pixelRatio = emscripten_get_device_pixel_ratio();
    // Rounds to the nearest whole pixel: 411 CSS pixels at a ratio of 2.625 are 1078.875, which
    // gives 1079.
    const int width = static_cast<int>(cssWidth * _pixelRatio + 0.5);
    const int height = static_cast<int>(cssHeight * _pixelRatio + 0.5);
    // Returning here keeps the last usable canvas and drawable size, so the drawable size is never
    // zero.
    if (width <= 0 || height <= 0) return;  // the page is laid out to nothing for now
    emscripten_set_canvas_element_size(_canvas, width, height);
    _drawableSize = {static_cast<float>(width), static_cast<float>(height)};
}

Vector2 WebPlatform::FromPage(double x, double y) const {
    // Adding 0.5 aims at the centre of the CSS pixel. At ratio 2 and drawable height 600, page
    // position (10, 20) becomes (21, 41) from the top-left and (21, 559) with y up.
    const auto drawableX = static_cast<float>((x + 0.5) * _pixelRatio);
    const auto drawableY = static_cast<float>((y + 0.5) * _pixelRatio);
    return {drawableX, _drawableSize.y - drawableY};
}

void WebPlatform::ToggleFullscreen() {
    EmscriptenFullscreenChangeEvent state;
    if (emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.isFullscreen) {
        emscripten_exit_fullscreen();
    } else {
        // Browsers grant fullscreen only in response to user input, and polled events are handled
        // after their callback has ended; EM_TRUE lets emscripten defer the request to the next
        // input handler.
        emscripten_request_fullscreen(_canvas, EM_TRUE);
    }
}

double WebPlatform::Seconds() const { return (emscripten_get_now() - _startMilliseconds) / 1000.0; }

}  // namespace engine::backend
