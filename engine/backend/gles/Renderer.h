#pragma once
// Draws a scene with OpenGL ES 3.0 (WebGL2 in the browser): every camera in ascending depth, each
// with the scene's mesh renderers (instanced: one draw call per mesh and material slot), the
// particles as camera-facing quads, lit by one directional light and ambient, fogged into the
// level's fog colour; then the canvases on top, then the runner's overlay. Needs the platform's
// context current on the calling thread for its whole life.

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {
class Scene;
}

namespace engine::backend {

/// A line of text the runner puts over the game (pause notice, frame times), not part of the scene.
struct OverlayText {
    std::string_view text;
    /// Where the text's box is anchored, as a fraction of the drawable: (0, 0) bottom-left.
    Vector2 anchor{0.5f, 0.5f};
    /// Glyph height in drawable pixels.
    float pixelSize = 24.0f;
};

/// What the runner draws over the scene: a dimming veil and lines of text.
struct Overlay {
    /// 0 leaves the scene as it is; 1 covers it in black.
    float dim = 0.0f;
    std::span<const OverlayText> texts;
};

/// What the last frame cost the GPU side, for the frame-time overlay and the benchmarks.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int particles = 0;
    int uiQuads = 0;
};

class Renderer {
public:
    /// Compiles the shaders and rasterises the font. Throws std::runtime_error saying what is
    /// missing (the font file, a shader the driver refused) and what to do.
    static std::unique_ptr<Renderer> Create(const std::filesystem::path& fontFile);
    virtual ~Renderer() = default;

    /// Draws the scene, its canvases and the overlay into the default framebuffer of
    /// `drawableSize` pixels. A canvas whose screen size is not `drawableSize` is stretched onto
    /// it; keep them equal where real pointers hit-test what is drawn.
    virtual void Render(Scene& scene, const Vector2& drawableSize, const Overlay& overlay) = 0;
    [[nodiscard]] virtual const RenderStats& LastFrameStats() const = 0;

    /// Writes the default framebuffer as last drawn (before the swap) as a PNG. Throws
    /// std::runtime_error naming the file when it cannot be written.
    virtual void SaveScreenshot(const std::filesystem::path& file) = 0;
};

}  // namespace engine::backend
