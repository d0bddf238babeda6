#pragma once
// An axis-aligned rectangle, min corner inclusive and max corner exclusive.

#include "engine/math/Math.h"

namespace engine {

struct Rect {
    Vector2 min{0.0f, 0.0f};
    Vector2 max{0.0f, 0.0f};

    [[nodiscard]] Vector2 Size() const { return max - min; }
    [[nodiscard]] Vector2 Centre() const { return (min + max) * 0.5f; }
    /// True for points on the min edges, false on the max edges, so abutting rects never share a point.
    [[nodiscard]] bool Contains(const Vector2& point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
