#pragma once
// What a platform reports between two frames, in engine terms: pointers in drawable pixels with
// the UI's convention (origin bottom-left, y up), keys by what the game uses them for, and the
// window's own changes. A platform translates its native events into these and nothing more.

#include <cstdint>

#include "engine/math/Math.h"

namespace engine::backend {

enum class Key : std::uint8_t {
    Space,
    Left,
    Right,
    Escape,
    ToggleFullscreen,   ///< F11
    ToggleFrameStats,   ///< F3
    ToggleMute,         ///< M
};

struct InputEvent {
    enum class Type : std::uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,      ///< first press only; held keys do not repeat
        KeyUp,
        FocusLost,    ///< the window went to the background (or was minimised)
        FocusGained,
        Quit,         ///< the player closed the window
    };

    Type type = Type::Quit;
    /// Pointer events: 0 is the mouse; touches get their own ids from kFirstTouchPointer on.
    int pointerId = 0;
    /// Pointer events: drawable pixels, origin bottom-left, y up.
    Vector2 position{0.0f, 0.0f};
    /// Key events.
    Key key = Key::Space;

    static constexpr int kMousePointer = 0;
    static constexpr int kFirstTouchPointer = 16;
};

}  // namespace engine::backend
