#pragma once
// A Canvas kept as SVG elements and written as one SVG file.

#include <sstream>

#include "app/preview/Canvas.h"

namespace app {

class SvgCanvas final : public Canvas {
public:
    SvgCanvas(int width, int height, const engine::Color& background);

    void Polyline(const std::vector<engine::Vector2>& points, float width, const engine::Color& color) override;
    void Disc(const engine::Vector2& centre, float radius, const engine::Color& color) override;
    void Text(const engine::Vector2& topLeft, const std::string& text, float height,
              const engine::Color& color) override;
    void Save(const std::filesystem::path& file) const override;

private:
    int _width;
    int _height;
    std::ostringstream _body;
};

}  // namespace app
