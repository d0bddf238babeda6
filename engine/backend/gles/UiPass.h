#pragma once
// The canvases and the runner's overlay as one batch of screen-space quads: plain and rounded
// rectangles, the game's sprites drawn as shapes, and text from the font atlas, all in drawing
// order and all in one draw call.

#include <string_view>
#include <vector>

#include "engine/backend/gles/FontAtlas.h"
#include "engine/backend/gles/GlProgram.h"
#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {
class Canvas;
class GameObject;
struct CanvasPlacement;
}  // namespace engine

namespace engine::backend {

struct Overlay;
struct SceneDrawList;

class UiPass {
public:
    /// Needs the GL context current; throws std::runtime_error when a shader fails.
    explicit UiPass(const FontAtlas& font);

    /// Lays out this frame's canvases and then the overlay over a drawable of `drawableSize`.
    void Build(const SceneDrawList& list, const Overlay& overlay, const Vector2& drawableSize);
    /// Returns the draw calls made (0 or 1).
    int Draw(const Vector2& drawableSize);
    [[nodiscard]] int QuadCount() const { return static_cast<int>(_quads.size()); }

private:
    /// How the fragment shader fills a quad.
    enum class Shape : int { Box = 0, Glyph = 1, Disc = 2, Coin = 3, Star = 4, Finger = 5, Restart = 6 };
    struct Quad {
        Rect rect;  ///< drawable pixels, y up
        Vector2 uvMin, uvMax;
        Color color;
        float shape;
        float cornerRadius;  ///< pixels, for boxes
        float unused0 = 0.0f, unused1 = 0.0f;
    };

    void AddObject(const GameObject& object, const Canvas& canvas, const CanvasPlacement& parent);
    void AddImage(const Rect& rect, const Color& color, std::string_view sprite, bool isButton);
    void AddText(std::string_view text, const Rect& rect, float pixelSize, TextAlignment alignment, const Color& color);
    void AddOverlay(const Overlay& overlay, const Vector2& drawableSize);
    /// Splits `text` into lines at its line breaks and where it would overflow `width`.
    void WrapLines(std::string_view text, float pixelSize, float width);

    const FontAtlas& _font;
    /// Drawable pixels per screen pixel of the canvas being laid out.
    Vector2 _screenToDrawable{1.0f, 1.0f};
    GlProgram _program;
    GLint _drawableSize, _atlas;
    GlVertexArray _vertexArray;
    GlBuffer _instanceBuffer;
    std::size_t _capacity = 0;
    std::vector<Quad> _quads;
    std::vector<std::string_view> _lines;
};

}  // namespace engine::backend
