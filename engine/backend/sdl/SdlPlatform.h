#pragma once
// The desktop platform: an SDL2 window with an OpenGL ES 3.0 context, its mouse, touch, keys and
// focus as engine input events, SDL's clock and the buffer swap.

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "engine/backend/platform/Platform.h"
#include "engine/backend/platform/TouchPointers.h"

struct SDL_Window;
union SDL_Event;

namespace engine::backend {

/// There is no display to open a window on, or the window or its context could not be made.
class PlatformUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdlPlatform final : public Platform {
public:
    /// Opens the window with its context current. Throws PlatformUnavailable saying why not.
    static std::unique_ptr<SdlPlatform> Open(const WindowSettings& settings);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    [[nodiscard]] bool PollEvent(InputEvent& event) override;
    [[nodiscard]] Vector2 DrawableSize() const override;
    [[nodiscard]] bool HasVsync() const override { return _hasVsync; }
    void SwapBuffers() override;
    void ToggleFullscreen() override;
    [[nodiscard]] double Seconds() const override;
    void Sleep(double seconds) override;

private:
    SdlPlatform(SDL_Window* window, void* context, bool hasVsync);

    /// Turns one SDL event into an engine event; false for those the game does not use.
    [[nodiscard]] bool Translate(const SDL_Event& native, InputEvent& event);
    /// A mouse position in window coordinates (y down) as drawable pixels (y up).
    [[nodiscard]] Vector2 FromWindow(int x, int y) const;

    SDL_Window* _window;
    void* _context;
    bool _hasVsync;
    std::uint64_t _counterStart;
    double _counterFrequency;
    TouchPointers _touches;
};

}  // namespace engine::backend
