/*
 * Turns canvases and overlay text into a flat list of quads and draws them with one instanced
 * call. Build refills the list each frame: it walks each canvas's object tree, adds images and
 * text in drawable pixels, and puts the overlay last. Draw uploads the list and must follow Build
 * with the same drawable size, since the quads are already in pixels. Depth testing is off, so
 * list order alone decides what covers what. The font atlas is held by reference and has to
 * outlive the pass.
 */
#include "engine/backend/gles/UiPass.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/gles/Renderer.h"
#include "engine/backend/gles/SceneDrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace engine::backend {
namespace {

// No vertex buffer supplies corners: gl_VertexID 0 to 3 gives (0,0), (1,0), (0,1), (1,1), the
// order a triangle strip needs. The four attributes are per instance and mirror the member order
// of Quad, so a change to one needs the same change to the other.
constexpr const char* kInterfaceVertexShader = R"(#version 300 es
layout(location = 0) in vec4 aRect;
layout(location = 1) in vec4 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform vec2 uDrawableSize;
out vec2 vLocal;
out vec2 vSize;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vParams;
void main() {
    vec2 corner = vec2(gl_VertexID % 2 == 0 ? 0.0 : 1.0, gl_VertexID < 2 ? 0.0 : 1.0);
    vec2 position = mix(aRect.xy, aRect.zw, corner);
    vLocal = corner;
    vSize = aRect.zw - aRect.xy;
    // The atlas runs top to bottom; screen pixels bottom to top.
    vUv = mix(aUv.xy, aUv.zw, vec2(corner.x, 1.0 - corner.y));
    vColor = aColor;
    vParams = aParams.xy;
    gl_Position = vec4(position / uDrawableSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Apart from glyphs, which take their coverage from the atlas, each shape is a signed distance d
// in pixels, negative inside. Alpha is 0.5 - d clamped to 0..1, which gives an edge one pixel
// wide: d = -0.5 is opaque, d = 0.5 is clear. The radius r comes from the shorter side, so round
// shapes stay round in an oblong box. The shape numbers must match the Shape enum.
constexpr const char* kInterfaceFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uAtlas;
in vec2 vLocal;
in vec2 vSize;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vParams;
out vec4 fragColor;

float RoundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// Distance to a five-pointed star of outer radius r; rf sets how deep the points are cut.
float Star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

void main() {
    int shape = int(vParams.x + 0.5);
    vec3 color = vColor.rgb;
    float alpha;
    if (shape == 1) {
        alpha = texture(uAtlas, vUv).r;
    } else {
        vec2 p = (vLocal - 0.5) * vSize;
        float r = 0.5 * min(vSize.x, vSize.y);
        float d;
        if (shape == 0) {
            d = RoundedBox(p, 0.5 * vSize, vParams.y);
        } else if (shape == 2) {
            d = length(p) - r;
        } else if (shape == 3) {
            d = length(p) - r;
            if (abs(length(p) - 0.7 * r) < 0.08 * r) color *= 0.72;
        } else if (shape == 4) {
            d = Star(p, r, 0.45);
        } else if (shape == 5) {
            d = min(length(p) - 0.42 * r, abs(length(p) - 0.82 * r) - 0.07 * r);
        } else {
            // A ring with a gap, a round head at one end of it.
            d = abs(length(p) - 0.66 * r) - 0.13 * r;
            float angle = atan(p.y, p.x);
            if (angle > 0.15 && angle < 1.2) d = max(d, 1.0);
            d = min(d, length(p - 0.66 * r * vec2(cos(1.2), sin(1.2))) - 0.24 * r);
        }
        alpha = clamp(0.5 - d, 0.0, 1.0);
    }
    fragColor = vec4(color, vColor.a * alpha);
}
)";

// Alpha below this is about one step of an 8-bit channel, so such images and texts are not worth a
// quad.
constexpr float kInvisible = 0.004f;
/// Corner rounding of buttons and panels, as a share of their shorter side.
constexpr float kCornerShare = 0.16f;
// Distance from one baseline to the next, as a multiple of the glyph height.
constexpr float kLineSpacing = 1.1f;
// Gap in drawable pixels between an edge-anchored overlay line and that edge.
constexpr float kOverlayMargin = 10.0f;

}  // namespace

UiPass::UiPass(const FontAtlas& font)
    : _font(font),
      _program("interface", kInterfaceVertexShader, kInterfaceFragmentShader),
      _drawableSize(_program.Uniform("uDrawableSize")),
      _atlas(_program.Uniform("uAtlas")) {
    // Four vec4 attributes per Quad: rect, the two uv corners, colour, then shape and corner
    // radius. The two unused floats in Quad fill up the last vec4.
    _vertexArray.BindInstanceRecords(_instanceBuffer, 4, sizeof(Quad));
}

// Canvases are added in list order and the overlay after them, so the overlay covers them all.
void UiPass::Build(const SceneDrawList& list, const Overlay& overlay, const Vector2& drawableSize) {
    _quads.clear();
    for (const Canvas* canvas : list.canvases) {
        // A canvas laid out for another screen than the drawable (a scripted run keeps the
        // headless screen) is stretched onto it.
        const Vector2 screen = canvas->ScreenSize();
        // A 540x960 screen on a 1080x1920 drawable gives (2, 2). A canvas with an empty screen
        // size falls back to 1 rather than dividing by zero.
        _screenToDrawable = screen.x > 0.0f && screen.y > 0.0f ? drawableSize / screen : Vector2{1.0f, 1.0f};
        AddObject(canvas->GetGameObject(), *canvas, canvas->RootPlacement());
    }
    AddOverlay(overlay, drawableSize);
}

// Adds an object's own quads before its children's, so children are drawn over their parent. Each
// child is placed within its parent's placement, which is why the placement is handed down. The
// caller has already checked that the object itself is active.
void UiPass::AddObject(const GameObject& object, const Canvas& canvas, const CanvasPlacement& parent) {
    const CanvasPlacement placement = UIRect::PlacementOf(object, parent);
    const Rect onScreen = canvas.ToScreen(placement.rect);
    const Rect rect{onScreen.min * _screenToDrawable, onScreen.max * _screenToDrawable};
    for (const std::unique_ptr<Component>& component : object.Components()) {
        if (!component->Enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
            // A Button on the same object only affects the corner rounding; it adds no quad of its
            // own.
            AddImage(rect, image->GetColor(), image->Sprite(), object.GetComponent<Button>() != nullptr);
        } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
            // Only the vertical scale sets the glyph size, so a canvas stretched unevenly changes
            // its text boxes but not the proportions of the letters. The absolute value keeps text
            // visible under a negative scale.
            const float pixelSize =
                text->FontSize() * canvas.ScaleFactor() * std::abs(placement.scale.y) * _screenToDrawable.y;
            AddText(text->GetText(), rect, pixelSize, text->Alignment(), text->GetColor());
        }
    }
    for (const Transform* child : object.GetTransform().Children()) {
        const GameObject& childObject = child->GetGameObject();
        if (childObject.ActiveSelf()) AddObject(childObject, canvas, placement);
    }
}

// Adds one quad, or none when the image is invisible or its rectangle has no area. A sprite name
// without a shape here still draws, as a box in the image's colour. A 200x50 button without a
// special shape gets corners of 0.16 * 50 = 8 pixels.
void UiPass::AddImage(const Rect& rect, const Color& color, std::string_view sprite, bool isButton) {
    if (color.a < kInvisible) return;
    const Vector2 size = rect.Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    Shape shape = Shape::Box;
    if (sprite == "coin") shape = Shape::Coin;
    else if (sprite == "star") shape = Shape::Star;
    else if (sprite == "finger") shape = Shape::Finger;
    else if (sprite == "restart") shape = Shape::Restart;
    else if (sprite == "circle" || sprite == "disc") shape = Shape::Disc;
    // Buttons and panels get soft corners; a sprite the game has no shape for stays a plain box.
    const float radius = shape == Shape::Box && (isButton || sprite.empty()) ? kCornerShare * std::min(size.x, size.y) : 0.0f;
    _quads.push_back({rect, {0.0f, 0.0f}, {0.0f, 0.0f}, color, static_cast<float>(shape), radius});
}

// The lines are views into the given text, so they are valid only while it lives and until the
// next call. At least one line comes out, even for empty input, and a trailing line break yields
// an empty last line. A width of zero or less turns wrapping off.
void UiPass::WrapLines(std::string_view text, float pixelSize, float width) {
    _lines.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view rest = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (width > 0.0f && _font.LineWidth(rest, pixelSize) > width) {
            // The longest run of whole words that fits; the first word alone when none does.
            std::size_t cut = rest.find(' ');
            // A single word wider than the box cannot be split; it stays whole and overflows.
            if (cut == std::string_view::npos) break;
            // Tries one more word at a time. With "one two three" and room for "one two", cut
            // moves from 3 to 7 and "three" is left for the next round.
            for (std::size_t next = rest.find(' ', cut + 1);
                 next != std::string_view::npos && _font.LineWidth(rest.substr(0, next), pixelSize) <= width;
                 next = rest.find(' ', next + 1)) {
                cut = next;
            }
            _lines.push_back(rest.substr(0, cut));
            // Drops the space at the cut too, so the next line does not begin with it. This also
            // shortens the rest on each round, which ends the loop.
            rest.remove_prefix(cut + 1);
        }
        _lines.push_back(rest);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// Wraps the text to the rectangle's width, places the block of lines by the alignment's row and
// each line by its column, then adds one quad per visible glyph. Nothing is clipped: a block
// taller than the rectangle runs past it.
void UiPass::AddText(std::string_view text, const Rect& rect, float pixelSize, TextAlignment alignment,
                     const Color& color) {
    if (text.empty() || color.a < kInvisible || pixelSize < 1.0f) return;
    WrapLines(text, pixelSize, rect.Size().x);
    // Glyph boxes and advances are stored at the atlas's base size; this brings them to the wanted
    // size.
    const float scale = pixelSize / _font.BaseSize();
    const float lineHeight = pixelSize * kLineSpacing;
    // The last line adds its glyph height without the extra spacing: three lines at 20 pixels make
    // 2 * 22 + 20 = 64. WrapLines leaves at least one line, so the subtraction cannot wrap around.
    const float blockHeight = lineHeight * static_cast<float>(_lines.size() - 1) + pixelSize;
    // The alignment value counts along the columns first: 5 is column 2, row 1, so right and
    // middle.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    const float blockTop = row == 0   ? rect.max.y
                           : row == 1 ? rect.Centre().y + blockHeight * 0.5f
                                      : rect.min.y + blockHeight;
    // The font's ascent and descent share the em box; the baseline sits at the ascent's share.
    const float ascentShare = _font.Ascent() / (_font.Ascent() - _font.Descent());
    // With an ascent of 80 and a descent of -20 the share is 0.8, so 20-pixel text has its first
    // baseline 16 pixels below the block's top.
    float baseline = blockTop - pixelSize * ascentShare;
    for (std::string_view line : _lines) {
        const float width = _font.LineWidth(line, pixelSize);
        float pen = column == 0 ? rect.min.x : column == 1 ? rect.Centre().x - width * 0.5f : rect.max.x - width;
        // NextCodepoint moves the index on itself, which is why the loop has no step.
        for (std::size_t at = 0; at < line.size();) {
            const FontAtlas::Glyph& glyph = _font.Find(NextCodepoint(line, at));
            // Glyphs with an empty box, such as a space, need no quad but still move the pen
            // below.
            if (glyph.boxMax.x > glyph.boxMin.x) {
                const Rect box{{pen + glyph.boxMin.x * scale, baseline + glyph.boxMin.y * scale},
                               {pen + glyph.boxMax.x * scale, baseline + glyph.boxMax.y * scale}};
                _quads.push_back({box, glyph.uvMin, glyph.uvMax, color, static_cast<float>(Shape::Glyph), 0.0f});
            }
            pen += glyph.advance * scale;
        }
        // Y points up, so the next line lies at a smaller y.
        baseline -= lineHeight;
    }
}

// Adds the dimming veil first, then a dark backing and white text for each line, so the text stays
// readable over the veil and the scene.
void UiPass::AddOverlay(const Overlay& overlay, const Vector2& drawableSize) {
    if (overlay.dim > 0.0f) {
        _quads.push_back({{{0.0f, 0.0f}, drawableSize}, {0.0f, 0.0f}, {0.0f, 0.0f},
                          {0.0f, 0.0f, 0.0f, std::min(overlay.dim, 1.0f)}, static_cast<float>(Shape::Box), 0.0f});
    }
    for (const OverlayText& line : overlay.texts) {
        // The anchor picks the alignment too: a line anchored on the left edge starts there.
        const int column = line.anchor.x < 0.25f ? 0 : line.anchor.x > 0.75f ? 2 : 1;
        // Row 0 is the top here, as in AddText, although a large anchor y means high up.
        const int row = line.anchor.y > 0.75f ? 0 : line.anchor.y < 0.25f ? 2 : 1;
        const Vector2 inset{column == 0 ? kOverlayMargin : column == 2 ? -kOverlayMargin : 0.0f,
                            row == 0 ? -kOverlayMargin : row == 2 ? kOverlayMargin : 0.0f};
        // An anchor of (0, 1) on a 1080x1920 drawable gives (10, 1910): the inset pushes the line
        // inwards from both edges.
        const Vector2 point = line.anchor * drawableSize + inset;
        const float width = _font.LineWidth(line.text, line.pixelSize);
        const float height = line.pixelSize * 1.2f;
        const float left = column == 0 ? point.x : column == 1 ? point.x - width * 0.5f : point.x - width;
        const float top = row == 0 ? point.y : row == 1 ? point.y + height * 0.5f : point.y + height;
        const Rect box{{left, top - height}, {left + width, top}};
        // The backing is wider than the text box by 6 pixels left and right and 2 above and below.
        const Rect backing{box.min - Vector2{6.0f, 2.0f}, box.max + Vector2{6.0f, 2.0f}};
        _quads.push_back({backing, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.55f}, static_cast<float>(Shape::Box),
                          0.25f * height});
        AddText(line.text, box, line.pixelSize, TextAlignment::MiddleCentre, {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

// Returns before touching any GL state when there is nothing to draw. Otherwise it leaves blending
// on and depth testing and culling off, so a pass drawn afterwards must set the state it needs.
int UiPass::Draw(const Vector2& drawableSize) {
    if (_quads.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer.Name());
    const std::size_t bytes = _quads.size() * sizeof(Quad);
    // Storage grows to twice the need and never shrinks: a first frame of 100 quads reserves room
    // for 200, and only the 201st forces a new allocation.
    if (bytes > _capacity) {
        _capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _quads.data());

    _program.Use();
    glUniform2f(_drawableSize, drawableSize.x, drawableSize.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _font.Texture());
    glUniform1i(_atlas, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are not premultiplied; the shader puts coverage into alpha alone, and this blend
    // applies it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _vertexArray.Bind();
    // Four strip vertices per quad. Instances blend in buffer order, which keeps later quads on
    // top.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_quads.size()));
    glBindVertexArray(0);
    return 1;
}

}  // namespace engine::backend
