#pragma once
// Somewhere to draw a flat picture in pixels (origin top-left, y down): the preview draws through
// this, and each file format implements it.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace app {

class Canvas {
public:
    virtual ~Canvas() = default;

    /// A line through `points` with round joins and ends.
    virtual void Polyline(const std::vector<engine::Vector2>& points, float width, const engine::Color& color) = 0;
    virtual void Disc(const engine::Vector2& centre, float radius, const engine::Color& color) = 0;
    /// One line of text whose capitals are `height` pixels tall, its top-left corner at `topLeft`.
    virtual void Text(const engine::Vector2& topLeft, const std::string& text, float height,
                      const engine::Color& color) = 0;
    /// Writes the picture; throws std::runtime_error saying what failed.
    virtual void Save(const std::filesystem::path& file) const = 0;
};

}  // namespace app
