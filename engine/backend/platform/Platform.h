#pragma once
// The host a windowed game runs on: a window (or canvas) with an OpenGL ES 3.0 / WebGL2 context
// current on the calling thread, its input, a clock and the buffer swap. The renderer only needs
// the context; everything else the runner asks of the platform goes through this interface, so a
// desktop and a browser platform are interchangeable.

#include "engine/backend/platform/InputEvent.h"
#include "engine/math/Math.h"

namespace engine::backend {

/// How the window first appears: logical size (before high-DPI scaling) and title.
struct WindowSettings {
    int logicalWidth = 540;
    int logicalHeight = 960;
    const char* title = "Passing Lane";
    /// Ask for a swap interval of one (vsync); without it frames are presented at once.
    bool vsync = true;
};

class Platform {
public:
    virtual ~Platform() = default;

    /// The next event since the last call, or false when there is none.
    [[nodiscard]] virtual bool PollEvent(InputEvent& event) = 0;
    /// Size of the drawable in pixels (the logical size times the display's scale).
    [[nodiscard]] virtual Vector2 DrawableSize() const = 0;
    /// Whether presenting waits for the display's refresh; when not, the runner paces frames.
    [[nodiscard]] virtual bool HasVsync() const = 0;
    /// Presents the frame drawn into the default framebuffer.
    virtual void SwapBuffers() = 0;
    virtual void ToggleFullscreen() = 0;
    /// Monotonic seconds since an arbitrary start.
    [[nodiscard]] virtual double Seconds() const = 0;
    /// Gives the time back to the system; the browser's frame callback makes this a no-op there.
    virtual void Sleep(double seconds) = 0;
};

}  // namespace engine::backend
