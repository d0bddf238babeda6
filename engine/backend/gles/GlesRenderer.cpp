/*
 * Draws a whole frame by running the mesh, particle and UI passes in a fixed order. The scene is
 * first gathered into one draw list and the cameras turned into views; the mesh and particle
 * passes then upload their data once and draw it again for each view. The UI follows once, after
 * the last camera. The size given to the latest frame is kept, because a screenshot reads back
 * that many pixels.
 */
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <stb_image_write.h>

#include "engine/backend/gles/CameraView.h"
#include "engine/backend/gles/FontAtlas.h"
#include "engine/backend/gles/Gl.h"
#include "engine/backend/gles/MeshPass.h"
#include "engine/backend/gles/ParticlePass.h"
#include "engine/backend/gles/Renderer.h"
#include "engine/backend/gles/SceneDrawList.h"
#include "engine/backend/gles/UiPass.h"
#include "engine/scene/Scene.h"

namespace engine::backend {
namespace {

class GlesRenderer final : public Renderer {
public:
    explicit GlesRenderer(const std::filesystem::path& fontFile) : _font(fontFile), _ui(_font) {}

    void Render(Scene& scene, const Vector2& drawableSize, const Overlay& overlay) override {
        _drawableSize = drawableSize;
        _list.Gather(scene);
        _stats = {};

        const Color fog = scene.GetRenderSettings().fogColor;
        glViewport(0, 0, static_cast<GLsizei>(drawableSize.x), static_cast<GLsizei>(drawableSize.y));
        // Clearing depth obeys the depth mask, so a mask left off would keep the last frame's
        // depths.
        glDepthMask(GL_TRUE);
        glClearColor(fog.r, fog.g, fog.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        // 1280 by 720 gives about 1.78; a drawable without height gives 1 instead of a division by
        // zero.
        const float aspect = drawableSize.y > 0.0f ? drawableSize.x / drawableSize.y : 1.0f;
        _views.clear();
        for (const Camera* camera : _list.cameras) _views.push_back(CameraView::Of(*camera, aspect, fog));
        // Needs the finished views, since meshes that none of them sees are left out of the
        // upload.
        _meshes.Prepare(_list, _views);
        _particles.Prepare(_list);
        bool first = true;
        for (const CameraView& view : _views) {
            // Each camera draws over the last: only the depth is cleared between them.
            if (!first) glClear(GL_DEPTH_BUFFER_BIT);
            first = false;
            _stats.drawCalls += _meshes.Draw(view, _lighting);
            _stats.drawCalls += _particles.Draw(view);
        }
        _ui.Build(_list, overlay, drawableSize);
        _stats.drawCalls += _ui.Draw(drawableSize);
        // Counted once per frame however many cameras there are, while the draw calls above add up
        // over the cameras.
        _stats.meshInstances = _meshes.InstanceCount();
        _stats.particles = _particles.Count();
        _stats.uiQuads = _ui.QuadCount();
    }

    [[nodiscard]] const RenderStats& LastFrameStats() const override { return _stats; }

    void SaveScreenshot(const std::filesystem::path& file) override {
        const int width = static_cast<int>(_drawableSize.x);
        const int height = static_cast<int>(_drawableSize.y);
        if (width <= 0 || height <= 0) {
            throw std::runtime_error("cannot take the screenshot '" + file.string() + "': nothing has been drawn yet");
        }
        _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, _pixels.data());
        // Blending leaves alpha below one: a half-transparent surface over an opaque one gives 0.5
        // * 0.5 + 0.5 * 1 = 0.75. Forced to 255, the picture has no see-through patches.
        for (std::size_t alpha = 3; alpha < _pixels.size(); alpha += 4) _pixels[alpha] = 255;
        // GL's rows run bottom to top, a PNG's top to bottom.
        stbi_flip_vertically_on_write(1);
        // The last argument is the bytes in a row, four to a pixel; a result of 0 means failure.
        if (!stbi_write_png(file.string().c_str(), width, height, 4, _pixels.data(), width * 4)) {
            throw std::runtime_error("cannot write the screenshot '" + file.string() +
                                     "'; check that its folder exists and is writable");
        }
    }

private:
    // Must stay declared before _ui, which is constructed from it.
    FontAtlas _font;
    MeshPass _meshes;
    ParticlePass _particles;
    UiPass _ui;
    Lighting _lighting;
    SceneDrawList _list;
    std::vector<CameraView> _views;  ///< one per camera, in drawing order
    RenderStats _stats;
    Vector2 _drawableSize{0.0f};
    std::vector<std::uint8_t> _pixels;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(const std::filesystem::path& fontFile) {
    return std::make_unique<GlesRenderer>(fontFile);
}

}  // namespace engine::backend
