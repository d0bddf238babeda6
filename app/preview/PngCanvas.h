#pragma once
// A Canvas drawn into an RGB raster with smoothed edges and written as PNG.

#include <cstdint>

#include "app/preview/Canvas.h"

namespace app {

class PngCanvas final : public Canvas {
public:
    PngCanvas(int width, int height, const engine::Color& background);

    void Polyline(const std::vector<engine::Vector2>& points, float width, const engine::Color& color) override;
    void Disc(const engine::Vector2& centre, float radius, const engine::Color& color) override;
    void Text(const engine::Vector2& topLeft, const std::string& text, float height,
              const engine::Color& color) override;
    void Save(const std::filesystem::path& file) const override;

private:
    /// Blends `color` into the pixel by `coverage` (0 to 1) times the colour's own alpha.
    void Blend(int x, int y, float coverage, const engine::Color& color);
    /// An axis-aligned rectangle, its edges smoothed by how much of each pixel they cover.
    void FillRectangle(const engine::Vector2& low, const engine::Vector2& high, const engine::Color& color);

    int _width;
    int _height;
    std::vector<float> _pixels;  ///< RGB, 0 to 1, row by row from the top
};

}  // namespace app
