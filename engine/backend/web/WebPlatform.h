#pragma once
// The browser platform: the page's canvas with a WebGL2 context, its touches, mouse and keys, the
// page's visibility (a hidden tab or a locked phone pauses the game) and its size, through
// emscripten's HTML5 API. The browser calls back between frames; the events wait in a fixed ring
// until the runner polls them, so a frame allocates nothing.

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>

#include "engine/backend/platform/Platform.h"
#include "engine/backend/platform/TouchPointers.h"

struct EmscriptenTouchEvent;

namespace engine::backend {

/// The page offers no WebGL2 context (an old browser, or WebGL switched off).
class WebGlUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WebPlatform final : public Platform {
public:
    /// Makes a WebGL2 context on the canvas `canvasSelector` names (e.g. "#canvas") current, sizes
    /// the canvas to its box on the page times the display's pixel ratio and starts listening.
    /// Throws WebGlUnavailable when there is no WebGL2.
    static std::unique_ptr<WebPlatform> Open(const char* canvasSelector);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    [[nodiscard]] bool PollEvent(InputEvent& event) override;
    [[nodiscard]] Vector2 DrawableSize() const override { return _drawableSize; }
    /// The browser's frame callback runs at the display's rate.
    [[nodiscard]] bool HasVsync() const override { return true; }
    /// The browser presents the canvas when the frame callback returns.
    void SwapBuffers() override {}
    void ToggleFullscreen() override;
    [[nodiscard]] double Seconds() const override;
    void Sleep(double) override {}

    // Called by the browser's event handlers; public only for them.
    void OnTouches(int eventType, const EmscriptenTouchEvent& touches);
    void OnMouse(InputEvent::Type type, long targetX, long targetY);
    void OnKey(InputEvent::Type type, Key key);
    void OnVisibility(bool hidden);
    void OnResize();

private:
    WebPlatform(const char* canvasSelector, long context);

    void Push(const InputEvent& event);
    /// A position in CSS pixels from the canvas's top-left as drawable pixels (y up).
    [[nodiscard]] Vector2 FromPage(double x, double y) const;

    const char* _canvas;
    long _context;
    Vector2 _drawableSize{1.0f, 1.0f};
    double _pixelRatio = 1.0;
    double _startMilliseconds;

    static constexpr std::size_t kQueueSize = 256;
    std::array<InputEvent, kQueueSize> _queue{};
    std::size_t _head = 0;
    std::size_t _count = 0;
    TouchPointers _touches;
};

}  // namespace engine::backend
