#pragma once
// What a pointer handler learns about the pointer. Positions are screen pixels, origin at the
// bottom-left corner, y up.

#include "engine/math/Math.h"

namespace engine {

struct PointerEventData {
    /// Which finger or mouse button; several pointers can be down at once.
    int pointerId = 0;
    Vector2 position{0.0f, 0.0f};
    /// Movement since the previous move of this pointer; zero except in drag notifications.
    Vector2 delta{0.0f, 0.0f};
    /// Where this pointer went down.
    Vector2 pressPosition{0.0f, 0.0f};
};

}  // namespace engine
