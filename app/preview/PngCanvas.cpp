/*
 * Draws lines, discs and text into a float RGB raster in memory and writes it out as an 8-bit PNG.
 * Lines and discs share one pass that turns distance into coverage, text is a set of filled boxes,
 * and both end in Blend, which clips to the picture and mixes the colour in. Later shapes
 * therefore lie over earlier ones, and nothing reaches the disk before Save. Positions are in
 * pixels with y downwards, and pixel (x, y) has its centre at (x + 0.5, y + 0.5).
 */
#include "app/preview/PngCanvas.h"

#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace app {
namespace {

/// stb_easy_font's capitals are 7 of its units tall.
constexpr float kEasyFontCapitalHeight = 7.0f;
/// More than stb_easy_font needs for any character (it truncates what does not fit).
constexpr std::size_t kEasyFontBytesPerCharacter = 1024;

// Clamping t to the segment's ends gives a stroke its round caps. A segment of zero length takes t
// = 0, which avoids dividing by zero and yields the plain distance to its point.
float DistanceToSegment(const engine::Vector2& point, const engine::Vector2& from, const engine::Vector2& to) {
    const engine::Vector2 along = to - from;
    const float lengthSquared = glm::dot(along, along);
    const float t = lengthSquared > 0.0f ? std::clamp(glm::dot(point - from, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return glm::length(point - (from + t * along));
}

/// How much of the pixel [pixel, pixel + 1) the span [low, high) covers.
float Overlap(int pixel, float low, float high) {
    // For the span [2.25, 4) pixel 2 gives 3 - 2.25 = 0.75 and pixel 3 gives 1; a pixel outside
    // the span comes out negative and is clamped to 0.
    return std::clamp(std::min(high, pixel + 1.0f) - std::max(low, static_cast<float>(pixel)), 0.0f, 1.0f);
}

}  // namespace

PngCanvas::PngCanvas(int width, int height, const engine::Color& background)
    : _width(width), _height(height), _pixels(static_cast<std::size_t>(width) * height * 3) {
    for (std::size_t i = 0; i < _pixels.size(); i += 3) {
        _pixels[i] = background.r;
        _pixels[i + 1] = background.g;
        _pixels[i + 2] = background.b;
    }
}

void PngCanvas::Blend(int x, int y, float coverage, const engine::Color& color) {
    // Callers may pass pixels beyond the picture, as FillRectangle does for a box that hangs over
    // the edge; they must be dropped before the index is formed.
    if (x < 0 || y < 0 || x >= _width || y >= _height || coverage <= 0.0f) return;
    const float alpha = coverage * color.a;
    float* pixel = &_pixels[(static_cast<std::size_t>(y) * _width + x) * 3];
    // Moves each channel towards the colour by alpha: 0.2 towards 1.0 at alpha 0.5 becomes 0.6.
    pixel[0] += (color.r - pixel[0]) * alpha;
    pixel[1] += (color.g - pixel[1]) * alpha;
    pixel[2] += (color.b - pixel[2]) * alpha;
}

void PngCanvas::Polyline(const std::vector<engine::Vector2>& points, float width, const engine::Color& color) {
    if (points.empty()) return;
    engine::Vector2 low = points.front();
    engine::Vector2 high = low;
    for (const engine::Vector2& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const float half = width * 0.5f;
    // The box around all points grows by half the width plus a pixel for the smoothed edge, then
    // is cut to the picture.
    const int left = std::max(0, static_cast<int>(std::floor(low.x - half - 1.0f)));
    const int top = std::max(0, static_cast<int>(std::floor(low.y - half - 1.0f)));
    const int right = std::min(_width - 1, static_cast<int>(std::ceil(high.x + half + 1.0f)));
    const int bottom = std::min(_height - 1, static_cast<int>(std::ceil(high.y + half + 1.0f)));
    // A line wholly outside the picture would otherwise give the coverage buffer a negative size.
    if (left > right || top > bottom) return;

    // Each pixel takes the coverage of the segment nearest to it, so the joins are not blended twice.
    const int columns = right - left + 1;
    std::vector<float> coverage(static_cast<std::size_t>(columns) * (bottom - top + 1), 0.0f);
    const auto stamp = [&](const engine::Vector2& from, const engine::Vector2& to) {
        const int x0 = std::max(left, static_cast<int>(std::floor(std::min(from.x, to.x) - half - 1.0f)));
        const int x1 = std::min(right, static_cast<int>(std::ceil(std::max(from.x, to.x) + half + 1.0f)));
        const int y0 = std::max(top, static_cast<int>(std::floor(std::min(from.y, to.y) - half - 1.0f)));
        const int y1 = std::min(bottom, static_cast<int>(std::ceil(std::max(from.y, to.y) + half + 1.0f)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float distance = DistanceToSegment({x + 0.5f, y + 0.5f}, from, to);
                float& cell = coverage[static_cast<std::size_t>(y - top) * columns + (x - left)];
                // Coverage falls from 1 to 0 across one pixel at the edge: with width 4, a centre
                // 1.5 away gets 1, one 2 away 0.5 and one 2.5 away 0.
                cell = std::max(cell, std::clamp(half + 0.5f - distance, 0.0f, 1.0f));
            }
        }
    };
    // A single point has no segment for the loop below, so it is stamped as one of zero length,
    // which makes a dot.
    if (points.size() == 1) stamp(points.front(), points.front());
    for (std::size_t i = 1; i < points.size(); ++i) stamp(points[i - 1], points[i]);

    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            Blend(x, y, coverage[static_cast<std::size_t>(y - top) * columns + (x - left)], color);
        }
    }
}

void PngCanvas::Disc(const engine::Vector2& centre, float radius, const engine::Color& color) {
    // A one-point line of this width covers what lies within half of it, that is within the
    // radius.
    Polyline({centre}, radius * 2.0f, color);
}

void PngCanvas::FillRectangle(const engine::Vector2& low, const engine::Vector2& high, const engine::Color& color) {
    for (int y = static_cast<int>(std::floor(low.y)); y < static_cast<int>(std::ceil(high.y)); ++y) {
        const float rows = Overlap(y, low.y, high.y);
        for (int x = static_cast<int>(std::floor(low.x)); x < static_cast<int>(std::ceil(high.x)); ++x) {
            Blend(x, y, rows * Overlap(x, low.x, high.x), color);
        }
    }
}

void PngCanvas::Text(const engine::Vector2& topLeft, const std::string& text, float height,
                     const engine::Color& color) {
    // Matches the 16 bytes stb_easy_font writes per vertex, so the layout must stay as it is; the
    // colour bytes are not read here.
    struct Vertex {
        float x, y, z;
        unsigned char rgba[4];
    };
    std::vector<Vertex> vertices((text.size() + 1) * kEasyFontBytesPerCharacter / sizeof(Vertex));
    // The library takes a non-const pointer, hence the copy.
    std::string characters = text;
    const int quads = stb_easy_font_print(0.0f, 0.0f, characters.data(), nullptr, vertices.data(),
                                          static_cast<int>(vertices.size() * sizeof(Vertex)));
    // The height is that of a capital, so 14 pixels give a scale of 2.
    const float scale = height / kEasyFontCapitalHeight;
    for (int quad = 0; quad < quads; ++quad) {
        // Each quad is an axis-aligned box: its first and third corners are opposite.
        const Vertex& a = vertices[static_cast<std::size_t>(quad) * 4];
        const Vertex& c = vertices[static_cast<std::size_t>(quad) * 4 + 2];
        FillRectangle(topLeft + scale * engine::Vector2(std::min(a.x, c.x), std::min(a.y, c.y)),
                      topLeft + scale * engine::Vector2(std::max(a.x, c.x), std::max(a.y, c.y)), color);
    }
}

void PngCanvas::Save(const std::filesystem::path& file) const {
    std::vector<unsigned char> bytes(_pixels.size());
    std::transform(_pixels.begin(), _pixels.end(), bytes.begin(), [](float value) {
        // The clamp keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
        return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    });
    if (stbi_write_png(file.string().c_str(), _width, _height, 3, bytes.data(), _width * 3) == 0) {
        throw std::runtime_error("could not write '" + file.string() + "'");
    }
}

}  // namespace app
