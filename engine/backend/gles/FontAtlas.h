#pragma once
// A TrueType font rasterised once into a single-channel texture (mipmapped, so one atlas serves
// every label size), with the metrics that lay text out: printable ASCII, Latin-1 and the few
// symbols the game's labels use.

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/backend/gles/Gl.h"
#include "engine/math/Math.h"

namespace engine::backend {

class FontAtlas {
public:
    /// One glyph at the atlas's base size: its box relative to the pen on the baseline (pixels,
    /// y up), where it lies in the atlas (0..1, v down) and how far it moves the pen.
    struct Glyph {
        char32_t codepoint = 0;
        Vector2 boxMin{0.0f}, boxMax{0.0f};
        Vector2 uvMin{0.0f}, uvMax{0.0f};
        float advance = 0.0f;
    };

    /// Reads and rasterises the font. Throws std::runtime_error naming the file when it is missing
    /// or not a usable TrueType font. Needs the GL context current.
    explicit FontAtlas(const std::filesystem::path& fontFile);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The glyph for a codepoint, '?' for one the atlas lacks.
    [[nodiscard]] const Glyph& Find(char32_t codepoint) const;
    /// Pixel height the atlas was rasterised at; a label of height h scales it by h / BaseSize().
    [[nodiscard]] float BaseSize() const { return kBaseSize; }
    /// Above and below the baseline at the base size (descent is negative).
    [[nodiscard]] float Ascent() const { return _ascent; }
    [[nodiscard]] float Descent() const { return _descent; }
    /// Width of one line of UTF-8 text at `pixelSize`.
    [[nodiscard]] float LineWidth(std::string_view utf8, float pixelSize) const;
    [[nodiscard]] GLuint Texture() const { return _texture; }

private:
    static constexpr float kBaseSize = 64.0f;
    static constexpr int kAtlasSize = 1024;

    std::vector<Glyph> _glyphs;  ///< sorted by codepoint
    std::size_t _fallback = 0;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    GLuint _texture = 0;
};

/// Decodes the next UTF-8 codepoint at `at` and moves past it; malformed bytes give U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& at);

}  // namespace engine::backend
