#pragma once
// Something the interface draws: it fills its object's rectangle (UIRect) and, as a raycast
// target, catches the pointers that land on it, whether or not anything on it handles them.

#include "engine/math/Math.h"
#include "engine/media/IAlphaTarget.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component, public IAlphaTarget {
public:
    /// Tint with alpha; a fully transparent graphic still catches pointers.
    [[nodiscard]] const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    /// Whether pointer hit testing sees this graphic. Default true.
    [[nodiscard]] bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool raycastTarget) { _raycastTarget = raycastTarget; }
    void SetAlpha(float alpha) override { _color.a = alpha; }

protected:
    Graphic() = default;

private:
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget = true;
};

}  // namespace engine
